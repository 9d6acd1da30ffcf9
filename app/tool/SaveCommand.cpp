#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <google/protobuf/util/json_util.h>

#include "ToolCommands.h"
#include "dunmoor/friend.pb.h"
#include "src/save/DurableFile.h"
#include "src/save/SaveSettings.h"
#include "src/save/XmlSaver.h"

namespace kindwater::tool {
namespace {
struct SaveArgs {
    std::string file;
    std::string json;
    std::string out;
};

int Decode(const std::string& file) {
    const auto text = DurableFile::Read(file);
    if (!text) {
        std::cerr << "save decode: cannot read " << file << "\n";
        return 1;
    }
    const XmlSaver codec(SaveSettings::Key());
    const auto bytes = codec.DecryptBytes(*text);
    if (!bytes) {
        std::cerr << "save decode: " << file << " is not a save made with the configured key\n";
        return 1;
    }
    RpcData::Account account;
    if (!account.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
        std::cerr << "save decode: " << file << " deciphers but is not an account record\n";
        return 1;
    }
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    if (!google::protobuf::util::MessageToJsonString(account, &json, options).ok()) {
        std::cerr << "save decode: the account cannot be written as JSON\n";
        return 1;
    }
    std::cout << json;
    return 0;
}

int Encode(const std::string& jsonPath, const std::string& out) {
    std::string json;
    if (jsonPath == "-") {
        json.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else if (auto text = DurableFile::Read(jsonPath)) {
        json = std::move(*text);
    } else {
        std::cerr << "save encode: cannot read " << jsonPath << "\n";
        return 1;
    }
    RpcData::Account account;
    if (const auto status = google::protobuf::util::JsonStringToMessage(json, &account); !status.ok()) {
        std::cerr << "save encode: " << jsonPath << " is not an account in JSON form: " << status.ToString() << "\n";
        return 1;
    }
    std::string bytes;
    account.SerializeToString(&bytes);
    const XmlSaver codec(SaveSettings::Key());
    if (!codec.CreateXML(out, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
        std::cerr << "save encode: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

void AddSaveCommand(CLI::App& app) {
    auto args = std::make_shared<SaveArgs>();
    auto* cmd = app.add_subcommand("save", "decodes and encodes save files with the configured key");
    cmd->require_subcommand(1);

    auto* decode = cmd->add_subcommand("decode", "prints the account of a save file as JSON");
    decode->add_option("FILE", args->file, "the save file")->required();
    decode->callback([args] { g_exitCode = Decode(args->file); });

    auto* encode = cmd->add_subcommand("encode", "writes a save file from an account in JSON form");
    encode->add_option("JSON", args->json, "the JSON file, or - for standard input")->required();
    encode->add_option("OUT", args->out, "the save file to write")->required();
    encode->callback([args] { g_exitCode = Encode(args->json, args->out); });
}

}  // namespace kindwater::tool
