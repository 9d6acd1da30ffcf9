/*
 * Packs a resource folder into zip bundles and a manifest of what each bundle depends on. Build
 * drives the work: Scan lists the assets with their companion files and direct references, the
 * assets are grouped by bundle name, and WriteZip stores each group with a JSON index.
 * Dependencies then follows the references to their end for the manifest, which gets a bundle of
 * its own. Trouble with one bundle is noted in the report while the others are still built. The
 * clean-up of stale files comes last because it needs the names written in this run.
 */
#include "app/tool/BundleBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>
#include <zip.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFactory.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/AsyncQueue.h"

namespace kindwater::tool {
using namespace kw;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
// Fixed entry times keep a rebuild of unchanged assets byte-identical.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

// Kinds whose files are JSON and may name other assets. Scan looks for references in these alone.
bool IsDocument(AssetFormats::Kind k) {
    return k == AssetFormats::Kind::Template || k == AssetFormats::Kind::Atlas ||
           k == AssetFormats::Kind::Material || k == AssetFormats::Kind::Controller;
}

// Without recursion: a hostile document may nest deeper than the stack allows.
void CollectStrings(const json& document, std::vector<std::string>& out) {
    // The pointers refer into document, which must stay unchanged during the walk. The last child
    // pushed is visited first, so strings do not come out in document order.
    std::vector<const json*> stack{&document};
    while (!stack.empty()) {
        const json* j = stack.back();
        stack.pop_back();
        if (j->is_string()) {
            out.push_back(j->get<std::string>());
        } else if (j->is_array() || j->is_object()) {
            // Iterating an object yields its values, so keys are never taken for references. A
            // null or discarded document adds nothing.
            for (auto& v : *j) stack.push_back(&v);
        }
    }
}

// Keeps the trailing slash, so a file name can be appended directly: "UI/icons/a.png" gives
// "UI/icons/", and "a.png" gives an empty string.
std::string DirOf(const std::string& rel) {
    const auto slash = rel.rfind('/');
    return slash == std::string::npos ? "" : rel.substr(0, slash + 1);
}

struct Entry {
    std::string name;
    std::string bytes;
};

// Writes the archive under a temporary name and renames it when complete, so a failure on the way
// does not leave a half-written file at target. On false, error holds the reason.
bool WriteZip(const std::string& target, const std::vector<Entry>& entries, std::string& error) {
    const std::string tmp = target + ".tmp";
    int code = 0;
    zip* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        error = "cannot create " + tmp;
        return false;
    }
    for (auto& e : entries) {
        // The final 0 leaves ownership of the buffer with the caller. libzip reads it only in
        // zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t idx = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            // The archive takes over the source only when zip_file_add succeeds; after a failed
            // add it still has to be freed here.
            if (src) zip_source_free(src);
            // The text from zip_strerror belongs to z, so it is copied into error before
            // zip_discard frees the archive.
            error = "cannot add " + e.name + " to " + target + ": " + zip_strerror(z);
            zip_discard(z);
            return false;
        }
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), kEntryTime, 0);
    }
    // The actual writing happens in this call. When it fails the archive stays open, and
    // zip_discard must release it.
    if (zip_close(z) != 0) {
        error = "cannot write " + target + ": " + zip_strerror(z);
        zip_discard(z);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        error = "cannot move " + tmp + " to " + target + ": " + ec.message();
        return false;
    }
    return true;
}
}  // namespace

// Works in two passes: the first walks the folder and collects candidate files and companions, the
// second picks one file per asset path and reads its references. The map keeps the result sorted
// by path.
std::vector<BundleBuilder::AssetEntry> BundleBuilder::Scan(const std::string& sourceDir, std::vector<std::string>& warnings) {
    std::map<std::string, std::vector<std::string>> filesByPath;  // asset path → candidate files
    std::set<std::string> companions;
    std::error_code ec;
    // Relative by name, not by resolved path: a linked folder (the build's data/assets links the
    // source folders) keeps its own name in the asset paths.
    const fs::path root = fs::path(sourceDir).lexically_normal();
    // An error while advancing ends the walk. It becomes a warning, and the files found so far are
    // still used.
    for (auto it = fs::recursive_directory_iterator(sourceDir, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = it->path().lexically_normal().lexically_relative(root).generic_string();
        const std::string base = it->path().filename().string();
        if (base.empty() || base[0] == '.') continue;
        const auto kind = AssetFormats::KindOf(base);
        if (kind == AssetFormats::Kind::Unknown || kind == AssetFormats::Kind::Manifest) continue;
        // Files differing only in extension land under one asset path, and the second pass chooses
        // between them.
        filesByPath[AssetFormats::StemOf(rel)].push_back(rel);
        // Companions are gathered during the walk but applied only afterwards, since an image may
        // be met before the atlas that names it. The image name is relative to the atlas's own
        // folder.
        if (kind == AssetFormats::Kind::Atlas) {
            auto bytes = AsyncQueue::ReadFile(it->path().string());
            const std::string image = bytes ? AssetFactory::AtlasImageOf(*bytes) : "";
            if (!image.empty() && AssetFormats::IsSafeRelativePath(image)) companions.insert(DirOf(rel) + image);
        }
    }
    if (ec) warnings.push_back("cannot walk " + sourceDir + ": " + ec.message());

    std::vector<AssetEntry> out;
    for (auto& [path, files] : filesByPath) {
        std::vector<std::string> own;
        for (auto& f : files)
            if (!companions.count(f)) own.push_back(f);
        // A path whose files all belong to atlases is not an asset in its own right.
        if (own.empty()) continue;
        // The same choice as a load by path makes.
        auto found = AssetFormats::FindFile(sourceDir, path);
        // FindFile looks at the folder without knowing about companions, so its answer counts only
        // if it is among the remaining files. Otherwise the first one the walk met is taken.
        if (!found || std::find(own.begin(), own.end(), *found) == own.end()) found = own.front();
        for (auto& f : own)
            if (f != *found) warnings.push_back(f + " is hidden by " + *found + " (same asset path " + path + ")");
        AssetEntry entry{path, *found, {}, {}};
        const auto kind = AssetFormats::KindOf(*found);
        if (IsDocument(kind)) {
            auto bytes = AsyncQueue::ReadFile(sourceDir + "/" + *found);
            // With exceptions off, bad JSON gives a discarded value instead of throwing. A file
            // that cannot be read becomes null and simply yields no strings.
            auto doc = bytes ? json::parse(*bytes, nullptr, false) : json();
            if (doc.is_discarded()) warnings.push_back(*found + " is not valid JSON; it is bundled without dependencies");
            std::vector<std::string> strings;
            CollectStrings(doc, strings);
            for (auto& s : strings) {
                // Dropping the sprite part makes "UI/icons:coin" a reference to "UI/icons".
                // Ordinary text is filtered out by the lookup, because only strings equal to a
                // scanned path count.
                const std::string ref = AssetFormats::SplitSubAsset(s).first;
                if (ref != path && filesByPath.count(ref)) entry.references.insert(ref);
            }
            if (kind == AssetFormats::Kind::Atlas) {
                const std::string image = bytes ? AssetFactory::AtlasImageOf(*bytes) : "";
                if (!image.empty() && AssetFormats::IsSafeRelativePath(image)) entry.companions.push_back(DirOf(*found) + image);
            }
        }
        out.push_back(std::move(entry));
    }
    // A reference to a path that turned out to be only a companion is no asset.
    std::set<std::string> paths;
    // Needs the finished list: filesByPath, used for the lookup above, also holds the paths that
    // were skipped as companions.
    for (auto& e : out) paths.insert(e.path);
    for (auto& e : out)
        for (auto it = e.references.begin(); it != e.references.end();)
            it = paths.count(*it) ? std::next(it) : e.references.erase(it);
    return out;
}

// Follows references from each asset with an explicit stack and collects the bundle names it
// reaches. If A names B, B names C and C names A, the row for A holds the bundles of B and C.
AssetBundleManifest::Table BundleBuilder::Dependencies(const std::vector<AssetEntry>& assets,
                                                       const std::function<std::string(const std::string&)>& bundleName) {
    std::map<std::string, const AssetEntry*> byPath;
    for (auto& a : assets) byPath[a.path] = &a;
    AssetBundleManifest::Table table;
    for (auto& a : assets) {
        // Starting with the asset's own path keeps it out of its dependencies, and a path already
        // seen is not expanded again, which is what ends a cycle.
        std::set<std::string> seen{a.path};
        std::vector<std::string> stack(a.references.begin(), a.references.end());
        std::set<std::string> deps;
        while (!stack.empty()) {
            const std::string p = stack.back();
            stack.pop_back();
            if (!seen.insert(p).second) continue;
            deps.insert(bundleName(p));
            if (auto it = byPath.find(p); it != byPath.end())
                for (auto& r : it->second->references) stack.push_back(r);
        }
        // Another asset in the same bundle can put the bundle's own name in the set, and a bundle
        // must not list itself.
        deps.erase(bundleName(a.path));
        // Assets that share a bundle share its dependencies.
        auto& row = table[bundleName(a.path)];
        deps.insert(row.begin(), row.end());
        row.assign(deps.begin(), deps.end());
    }
    return table;
}

// The early returns cover conditions under which nothing can be built. After them, errors are
// collected and the loop moves on to the next bundle.
BundleBuilder::Report BundleBuilder::Build(const Options& options) {
    Report report;
    std::error_code ec;
    if (!fs::is_directory(options.sourceDir, ec)) {
        report.errors.push_back("no resource folder at " + options.sourceDir);
        return report;
    }
    // Calling an empty std::function throws, so the rule is checked before its first use.
    if (!options.bundleName) {
        report.errors.push_back("no bundle naming rule given");
        return report;
    }
    fs::create_directories(options.outDir, ec);
    // The folder itself is tested rather than the result of create_directories, which also answers
    // false when the folder already exists.
    if (!fs::is_directory(options.outDir, ec)) {
        report.errors.push_back("cannot create " + options.outDir);
        return report;
    }

    const auto assets = Scan(options.sourceDir, report.warnings);
    // Bundle names are lower case, so paths that differ only in case ("UI/getItem", "UI/getitem")
    // share one bundle; each keeps its own name in the bundle's index.
    std::vector<std::string> order;
    // The pointers refer into assets, which is const and outlives the map.
    std::map<std::string, std::vector<const AssetEntry*>> groups;
    for (auto& a : assets) {
        auto& group = groups[options.bundleName(a.path)];
        // An empty group means the name is new, so order lists each bundle once, in the order its
        // first asset appears.
        if (group.empty()) order.push_back(options.bundleName(a.path));
        group.push_back(&a);
    }
    for (const auto& name : order) {
        std::vector<Entry> entries;
        json listed = json::array();
        std::set<std::string> entryNames, assetNames;
        bool failed = false;
        // Refuses a second file of the same name, because WriteZip adds with the overwrite flag
        // and the later file would silently replace the earlier one.
        auto add = [&](const AssetEntry& a, const std::string& entryName, std::string bytes) {
            if (!entryNames.insert(entryName).second) {
                report.errors.push_back("assets sharing the bundle " + name + " both hold a file " + entryName + " (from " + a.path + ")");
                failed = true;
                return;
            }
            entries.push_back({entryName, std::move(bytes)});
        };
        for (const AssetEntry* ap : groups[name]) {
            const AssetEntry& a = *ap;
            // Entries are named relative to the asset's folder: "System/UI/MainUI.json" is stored
            // as "MainUI.json", so assets from different folders can clash inside a shared bundle.
            const std::string dir = DirOf(a.file);
            auto main = AsyncQueue::ReadFile(options.sourceDir + "/" + a.file);
            if (!main) {
                report.errors.push_back("cannot read " + a.file);
                failed = true;
                continue;
            }
            const std::string mainName = a.file.substr(dir.size());
            const std::string assetName = AssetFormats::StemOf(mainName);
            // Names in a bundle's index must be unique, even when the files differ in extension
            // and would not clash as entries.
            if (!assetNames.insert(assetName).second) {
                report.errors.push_back("assets " + a.path + " and another both map to the bundle " + name + " under the name " + assetName);
                failed = true;
                continue;
            }
            add(a, mainName, std::move(*main));
            for (auto& c : a.companions) {
                auto bytes = AsyncQueue::ReadFile(options.sourceDir + "/" + c);
                if (!bytes) {
                    report.errors.push_back(a.file + " needs " + c + ", which cannot be read");
                    failed = true;
                    continue;
                }
                // Scan built the companion path as the same folder plus the image name, so cutting
                // dir off leaves the name as the atlas writes it.
                add(a, c.substr(dir.size()), std::move(*bytes));
            }
            listed.push_back({{"name", assetName}, {"file", mainName}, {"path", a.path}});
        }
        // One missing or clashing file keeps the whole bundle from being written; its errors are
        // already in the report.
        if (failed) continue;
        json index = {{"assets", listed}};
        entries.push_back({AssetBundle::kIndexEntry, index.dump(1)});
        std::string error;
        if (!WriteZip(options.outDir + "/" + name, entries, error)) {
            report.errors.push_back(error);
            continue;
        }
        report.bundles.push_back(name);
    }

    // Computed from all scanned assets, whether or not their bundles could be written.
    report.manifest = Dependencies(assets, options.bundleName);
    const std::string manifestFile = options.manifestAsset + ".manifest";
    json index = {{"assets", json::array({{{"name", options.manifestAsset}, {"file", manifestFile}}})}};
    std::string error;
    // The entry list is a temporary that lives until the call returns, long enough for libzip to
    // read its buffers.
    if (!WriteZip(options.outDir + "/" + options.manifestBundle,
                  {{manifestFile, AssetBundleManifest::Serialize(report.manifest)}, {AssetBundle::kIndexEntry, index.dump(1)}},
                  error)) {
        report.errors.push_back(error);
    } else {
        report.bundles.push_back(options.manifestBundle);
    }

    // Bundles of assets that no longer exist would still load; remove them.
    std::set<std::string> written(report.bundles.begin(), report.bundles.end());
    for (auto& f : fs::directory_iterator(options.outDir, ec)) {
        const std::string n = f.path().filename().string();
        // Only names ending in ".ab" with something before it are candidates, so other files in
        // the folder are left alone. The comparison is with the names written in this run.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, ".ab") == 0 && !written.count(n)) fs::remove(f.path(), ec);
    }
    // Warnings, such as a hidden file or a document that is not valid JSON, do not make the build
    // fail.
    report.ok = report.errors.empty();
    return report;
}

}  // namespace kindwater::tool
