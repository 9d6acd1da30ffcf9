/*
 * Keeps verified birth dates in one JSON file, read afresh on each call, with no copy held in
 * memory. Lookup and save both start from ReadDoc, which turns a missing or unparsable file into
 * an empty object. A lookup that finds no entry or an impossible date answers none, just as for an
 * unverified player.
 */
#include "engine/services/AntiAddictionStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {
namespace {

using Json = nlohmann::json;

Json ReadDoc() {
    std::ifstream in(AntiAddictionStore::Path(), std::ios::binary);
    if (!in) return Json::object();
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON comes back as a discarded value, tested below.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning(AntiAddictionStore::Path(), " is unreadable; every player verifies again");
        return Json::object();
    }
    return doc;
}

}  // namespace

std::string AntiAddictionStore::Path() { return Application::configDirectory() + "/anti-addiction.json"; }

std::optional<DateTime> AntiAddictionStore::Birth(const std::string& userId) {
    const Json doc = ReadDoc();
    const auto users = doc.find("users");
    if (users == doc.end() || !users->is_object()) return std::nullopt;
    const auto user = users->find(userId);
    if (user == users->end() || !user->is_object()) return std::nullopt;
    if (!user->value("verified", false)) return std::nullopt;
    const std::string birth = user->value("birth", std::string());
    DateTime d;
    if (std::sscanf(birth.c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day) != 3 || !d.IsValid()) return std::nullopt;
    return d;
}

bool AntiAddictionStore::SaveVerified(const std::string& userId, const DateTime& birth) {
    namespace fs = std::filesystem;
    // The whole document is loaded and rewritten, so other users' entries survive; only this
    // user's entry is replaced.
    Json doc = ReadDoc();
    if (!doc.contains("users") || !doc["users"].is_object()) doc["users"] = Json::object();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", birth.year, birth.month, birth.day);
    doc["users"][userId] = {{"verified", true}, {"birth", date}};
    const fs::path path = Path();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Beside the target, so the rename stays within one directory.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        // Flushing brings out buffered write errors before the old file is replaced; a stream that
        // failed to open is caught here too. The block's end closes the file before the rename.
        if (!out.flush()) {
            Log::Error("Cannot write ", tmp.string(), "; the player verifies again next time");
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Log::Error("Cannot move ", tmp.string(), " to ", path.string(), ": ", ec.message());
        // This reuses ec, so the rename's error has to be logged first.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace kw
