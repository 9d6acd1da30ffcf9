/*
 * Converts a save file to the JSON form of its account and back. Decoding goes from file to
 * deciphered bytes to protobuf message to JSON; encoding takes the same steps in reverse, with the
 * same configured key. A protobuf map keeps no order, so the order of the buffs travels beside the
 * message both ways. Messages go to standard error, which leaves standard output to the JSON
 * alone.
 */
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>
#include <vector>

#include "ToolCommands.h"
#include "dunmoor/friend.pb.h"
#include "src/save/AccountCodec.h"
#include "src/save/DurableFile.h"
#include "src/save/SaveSettings.h"
#include "src/save/XmlSaver.h"

namespace kindwater::tool {
namespace {
// One set of arguments serves both subcommands: file belongs to decode, the other three to encode.
struct SaveArgs {
    std::string file;
    std::string json;
    std::string out;
    bool noCheck = false;
};

// The buff ids in the order the JSON lists them: that is the order they were gained.
std::vector<std::string> BuffOrderInJson(const std::string& json) {
    std::vector<std::string> order;
    // ordered_json keeps keys as the text lists them, where plain json would sort them:
    // {"buffs":{"b":5,"a":9}} gives b, a. Text that does not parse, or has no buffs object, gives
    // an empty order.
    const auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return order;
    const auto it = doc.find("buffs");
    if (it == doc.end() || !it->is_object()) return order;
    for (const auto& [id, seconds] : it->items()) order.push_back(id);
    return order;
}

int Decode(const std::string& file) {
    const auto text = DurableFile::Read(file);
    if (!text) {
        std::cerr << "save decode: cannot read " << file << "\n";
        return 1;
    }
    const XmlSaver codec(SaveSettings::Key());
    // Deciphering and decoding fail separately, so the message tells a file that does not decipher
    // from one that does but holds no account.
    const auto bytes = codec.DecryptBytes(*text);
    if (!bytes) {
        std::cerr << "save decode: " << file << " is not a save made with the configured key\n";
        return 1;
    }
    const auto decoded = AccountCodec::Decode(*bytes);
    if (!decoded.account) {
        std::cerr << "save decode: " << file << " deciphers but is not an account record\n";
        return 1;
    }
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    if (!google::protobuf::util::MessageToJsonString(*decoded.account, &json, options).ok()) {
        std::cerr << "save decode: the account cannot be written as JSON\n";
        return 1;
    }
    // The buffs as the save lists them, in the order they were gained.
    auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
    // Empty fields are left out of protobuf's JSON, so an account without buffs skips this and is
    // printed as the library wrote it. Otherwise the object is rebuilt by inserting in buffOrder:
    // with the order b, a, the members a:9, b:5 come out as b:5, a:9.
    if (!doc.is_discarded() && doc.contains("buffs")) {
        nlohmann::ordered_json buffs = nlohmann::ordered_json::object();
        for (const std::string& id : decoded.buffOrder)
            if (doc["buffs"].contains(id)) buffs[id] = doc["buffs"][id];
        doc["buffs"] = std::move(buffs);
        json = doc.dump(2) + "\n";
    }
    std::cout << json;
    // The JSON goes to standard output either way, so a damaged save can still be read.
    std::cerr << "save decode: integrity check " << AccountCodec::Describe(decoded.integrity) << "\n";
    // Only a wrong check fails the command. Any other result is described on standard error and
    // still exits with 0.
    return decoded.integrity == AccountCodec::Integrity::Wrong ? 1 : 0;
}

int Encode(const std::string& jsonPath, const std::string& out, bool withCheck) {
    std::string json;
    // With - the JSON comes from standard input, so it can be piped in from another program.
    if (jsonPath == "-") {
        json.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else if (auto text = DurableFile::Read(jsonPath)) {
        json = std::move(*text);
    } else {
        std::cerr << "save encode: cannot read " << jsonPath << "\n";
        return 1;
    }
    RpcData::Account account;
    // Unknown field names are rejected by default, so a misspelt field stops the command here,
    // before the output file is touched.
    if (const auto status = google::protobuf::util::JsonStringToMessage(json, &account); !status.ok()) {
        std::cerr << "save encode: " << jsonPath << " is not an account in JSON form: " << status.ToString() << "\n";
        return 1;
    }
    // Any check the JSON carries is of the record before it was edited: a new one is made.
    account.clear_integrity();
    // The order is read from the JSON text again because the message's map no longer has it. The
    // form without a check takes no order.
    const std::string bytes = withCheck ? AccountCodec::Encode(account, BuffOrderInJson(json)) : AccountCodec::EncodeWithoutCheck(account);
    const XmlSaver codec(SaveSettings::Key());
    // The span only views bytes, which therefore has to outlive this call.
    if (const auto written = codec.CreateXML(out, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        !written) {
        std::cerr << "save encode: cannot write " << out << ": " << written.Reason() << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

void AddSaveCommand(CLI::App& app) {
    // Shared with both callbacks, because the parser writes into these fields only after this
    // function has returned.
    auto args = std::make_shared<SaveArgs>();
    auto* cmd = app.add_subcommand("save", "decodes and encodes save files with the configured key");
    cmd->require_subcommand(1);

    auto* decode = cmd->add_subcommand(
        "decode", "prints the account of a save file as JSON and says whether its integrity check holds");
    decode->add_option("FILE", args->file, "the save file")->required();
    decode->callback([args] { g_exitCode = Decode(args->file); });

    auto* encode = cmd->add_subcommand("encode", "writes a save file from an account in JSON form");
    encode->add_option("JSON", args->json, "the JSON file, or - for standard input")->required();
    encode->add_option("OUT", args->out, "the save file to write")->required();
    encode->add_flag("--no-check", args->noCheck, "leave out the integrity check, as saves of older builds do");
    // The flag is stored as a negative and Encode takes the positive, hence the negation.
    encode->callback([args] { g_exitCode = Encode(args->json, args->out, !args->noCheck); });
}

}  // namespace kindwater::tool
