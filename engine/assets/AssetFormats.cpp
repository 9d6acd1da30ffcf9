/*
 * Classifies asset files by suffix and finds the file behind an extensionless asset path. Kind,
 * extension and stem rest on one longest-suffix match over a constant table, so they agree for a
 * given name. FindFile goes the other way: it checks the shape of the path, then tries the table's
 * extensions in turn under the root.
 */
#include "engine/assets/AssetFormats.h"

#include <filesystem>
#include <system_error>

namespace kw {
namespace fs = std::filesystem;

namespace {
struct Entry {
    const char* ext;
    AssetFormats::Kind kind;
};
const Entry kEntries[] = {
    {".txt", AssetFormats::Kind::Text},           {".tsv", AssetFormats::Kind::Text},
    {".atlas.json", AssetFormats::Kind::Atlas},   {".mat.json", AssetFormats::Kind::Material},
    {".controller.json", AssetFormats::Kind::Controller}, {".json", AssetFormats::Kind::Template},
    {".png", AssetFormats::Kind::Texture},        {".wav", AssetFormats::Kind::Audio},
    {".ogg", AssetFormats::Kind::Audio},          {".ttf", AssetFormats::Kind::FontFile},
    {".otf", AssetFormats::Kind::FontFile},       {".fontref", AssetFormats::Kind::FontRef},
    {".manifest", AssetFormats::Kind::Manifest},
};

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The strict comparison keeps a bare ".json" from matching, so a recognised name has a
    // non-empty stem.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Compound extensions are matched before the plain ".json" they end with.
const Entry* Match(const std::string& fileName) {
    const Entry* best = nullptr;
    for (const auto& e : kEntries)
        if (EndsWith(fileName, e.ext) && (!best || std::string(e.ext).size() > std::string(best->ext).size()))
            best = &e;
    return best;
}
}  // namespace

AssetFormats::Kind AssetFormats::KindOf(const std::string& fileName) {
    const Entry* e = Match(fileName);
    return e ? e->kind : Kind::Unknown;
}

std::string AssetFormats::ExtensionOf(const std::string& fileName) {
    const Entry* e = Match(fileName);
    return e ? e->ext : "";
}

std::string AssetFormats::StemOf(const std::string& fileName) {
    // An unrecognised name has the extension "", so it comes back whole.
    return fileName.substr(0, fileName.size() - ExtensionOf(fileName).size());
}

const std::vector<std::string>& AssetFormats::Extensions() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const auto& e : kEntries) v.push_back(e.ext);
        return v;
    }();
    return list;
}

std::optional<std::string> AssetFormats::FindFile(const std::string& root, const std::string& assetPath) {
    if (!IsSafeRelativePath(assetPath)) return std::nullopt;
    std::error_code ec;
    for (const auto& ext : Extensions()) {
        // A manifest is not reachable by path here, even when a file of that name exists.
        if (ext == ".manifest") continue;
        const std::string rel = assetPath + ext;
        // With the error code overload a failed probe counts as no file instead of throwing, and
        // the search moves on.
        if (fs::is_regular_file(fs::path(root) / rel, ec)) return rel;
    }
    return std::nullopt;
}

std::pair<std::string, std::string> AssetFormats::SplitSubAsset(const std::string& reference) {
    // The last colon splits, so "a:b:c" gives "a:b" and "c". A trailing colon gives an empty
    // sprite name, just like no colon.
    const auto colon = reference.rfind(':');
    if (colon == std::string::npos) return {reference, ""};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

bool AssetFormats::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is seen: "a/" leaves start at 2, which
    // yields an empty last part and a refusal.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace kw
