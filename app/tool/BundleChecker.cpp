/*
 * Reads the archives of a bundle folder through libzip and compares what they hold with what their
 * indexes and the manifest claim. Run first lists the folder, then has ReadArchive load each
 * archive into memory as entries plus faults, and looks up the index's file names among those
 * entries. After that it reads the manifest bundle once more and compares its table with the
 * folder in both directions. Findings are appended to the caller's list, and a missing folder or
 * an unusable manifest ends the run early, since the later steps need them.
 */
#include "app/tool/BundleChecker.h"

#include <zip.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetFormats.h"

namespace kindwater::tool {
namespace {
namespace fs = std::filesystem;

// Every entry of one archive, read through to the end so that libzip checks its checksum.
struct Archive {
    // Entry name to whole content. An entry gets in only after it has read to its end, so a
    // damaged one shows up in the faults instead.
    std::map<std::string, std::string> entries;
    std::vector<std::pair<std::string, std::string>> faults;  // entry (or ""), what is wrong
};

// Faults do not stop the reading: a refused or damaged entry is noted and the loop goes on, so one
// call reports everything wrong with the archive. Only an archive that does not open returns at
// once.
Archive ReadArchive(const fs::path& file) {
    Archive out;
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t why;
        zip_error_init_with_code(&why, error);
        out.faults.push_back({"", std::string("not a sound zip archive: ") + zip_error_strerror(&why)});
        zip_error_fini(&why);
        return out;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw flag gives the name as stored, without a character set conversion, so the path
        // check sees the archive's own bytes. A null name is treated as an empty one.
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        const std::string name = raw ? raw : "";
        if (!kw::AssetFormats::IsSafeRelativePath(name)) {
            out.faults.push_back({name, "the entry is not a plain relative path (absolute, '..', '\\\\' or empty)"});
            continue;
        }
        // Opened by index and not by name, so that two entries sharing a name are each read.
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) {
            out.faults.push_back({name, std::string("cannot be opened: ") + zip_strerror(archive)});
            continue;
        }
        std::string bytes;
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
        // The loop ends on 0 at the end of the entry or on a negative value for a failed read,
        // which includes a wrong checksum; n therefore decides whether the bytes are kept.
        if (n < 0) out.faults.push_back({name, std::string("does not read back: ") + zip_file_strerror(entry)});
        zip_fclose(entry);
        if (n >= 0) out.entries[name] = std::move(bytes);
    }
    // Closes without writing anything back. The fault texts were copied into strings before this,
    // because libzip's messages belong to the archive.
    zip_discard(archive);
    return out;
}

}  // namespace

BundleChecker::BundleChecker(std::string bundleDir, std::string manifestBundle, std::string manifestAsset)
    : m_dir(std::move(bundleDir)), m_manifestBundle(std::move(manifestBundle)), m_manifestAsset(std::move(manifestAsset)) {}

void BundleChecker::Run(std::vector<ContentProblem>& problems) {
    // Bundles have no rows, so the line is 0 throughout. The lambda returns nothing, which lets
    // "return problem(...)" report and leave in one statement.
    auto problem = [&](const std::string& bundle, const std::string& entry, std::string message) {
        problems.push_back({bundle, 0, entry, std::move(message)});
    };
    std::error_code error;
    if (!fs::is_directory(m_dir, error)) return problem(m_dir, "", "no bundle folder here");

    // Sorted, so reports come in name order whatever order the folder is listed in; the manifest
    // checks below use the same set for lookups.
    std::set<std::string> files;
    for (const auto& item : fs::directory_iterator(m_dir, error))
        if (item.is_regular_file()) files.insert(item.path().filename().string());

    // Each archive on its own: soundness, paths, and the index against the entries.
    for (const auto& name : files) {
        if (name.ends_with(".tmp")) continue;
        const Archive archive = ReadArchive(fs::path(m_dir) / name);
        for (const auto& [entry, fault] : archive.faults) problem(name, entry, fault);
        // With nothing readable the faults say enough. If some entries did read, the index is
        // still checked against those.
        if (!archive.faults.empty() && archive.entries.empty()) continue;
        auto index = archive.entries.find(kw::AssetBundle::kIndexEntry);
        if (index == archive.entries.end()) {
            problem(name, kw::AssetBundle::kIndexEntry, "missing: the game cannot load this bundle");
            continue;
        }
        // With exceptions off, broken JSON gives a discarded value, which is not an object and so
        // falls into the report below.
        const auto doc = nlohmann::json::parse(index->second, nullptr, false);
        if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
            problem(name, kw::AssetBundle::kIndexEntry, "is not an index ({\"assets\": [...]})");
            continue;
        }
        for (std::size_t i = 0; i < doc["assets"].size(); ++i) {
            const auto& asset = doc["assets"][i];
            const std::string at = std::string(kw::AssetBundle::kIndexEntry) + " /assets/" + std::to_string(i);
            // The order of the tests matters: on a const object, operator[] may only be used for a
            // key that is known to exist.
            if (!asset.is_object() || !asset.contains("file") || !asset["file"].is_string() || !asset.contains("name") ||
                !asset["name"].is_string()) {
                problem(name, at, "an asset needs a \"name\" and a \"file\"");
            } else if (!archive.entries.contains(asset["file"].get<std::string>())) {
                problem(name, at, "names the file '" + asset["file"].get<std::string>() + "', which the bundle does not hold");
            }
        }
    }

    // The manifest against the folder.
    if (!files.contains(m_manifestBundle)) return problem(m_manifestBundle, "", "the manifest bundle is missing");
    // Read a second time for its manifest entry; its faults were already reported in the loop
    // above.
    const Archive manifestArchive = ReadArchive(fs::path(m_dir) / m_manifestBundle);
    auto entry = manifestArchive.entries.find(m_manifestAsset + ".manifest");
    kw::AssetBundleManifest::Table table;
    if (entry == manifestArchive.entries.end() || !kw::AssetBundleManifest::Parse(entry->second, table))
        return problem(m_manifestBundle, m_manifestAsset + ".manifest", "missing or not a manifest");
    for (const auto& [bundle, dependencies] : table) {
        // A name with a slash can be a proper relative path and still never match, because the
        // folder is listed one level deep.
        if (!kw::AssetFormats::IsSafeRelativePath(bundle) || bundle.find('/') != std::string::npos)
            problem(m_manifestBundle, bundle, "a bundle name must be a plain file name in the bundle folder");
        else if (!files.contains(bundle))
            problem(m_manifestBundle, bundle, "the manifest lists this bundle but its file is missing");
        // Looked up in the table and not in the folder: a listed dependency without a file is
        // reported on its own row.
        for (const auto& dependency : dependencies)
            if (!table.contains(dependency))
                problem(m_manifestBundle, bundle, "depends on '" + dependency + "', which the manifest does not list");
    }
    // The opposite direction, from folder to manifest. The manifest bundle itself need not be
    // listed.
    for (const auto& name : files)
        if (name != m_manifestBundle && !name.ends_with(".tmp") && !table.contains(name))
            problem(name, "", "the bundle is not in the manifest, so its dependencies are unknown");
}

}  // namespace kindwater::tool
