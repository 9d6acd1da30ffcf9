/*
 * Opens zip archives held in memory and makes the assets inside them on request. Loading from a
 * file, at once or asynchronously, ends in LoadFromMemory, which checks the index and hands the
 * new bundle to the Loaded() list, its owner until Unload. LoadAsset finds the file through the
 * index, lets AssetFactory build the asset and keeps it in m_loaded. Assets that outlive their
 * bundle move to Orphans() and stay there until UnloadOrphanedAssets. The lists have no lock.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <zip.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetFactory.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/AsyncQueue.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
// No entry of ours comes near this; a larger claim is a damaged or hostile archive.
constexpr zip_uint64_t kMaxEntrySize = 512ull << 20;

// Never destroyed: code that unloads from its own static destructors (a test's or a bench's
// fixture) must still find the lists, whichever was made first.
std::vector<std::unique_ptr<AssetBundle>>& Loaded() {
    static auto* v = new std::vector<std::unique_ptr<AssetBundle>>;
    return *v;
}
std::vector<std::unique_ptr<Asset>>& Orphans() {
    static auto* v = new std::vector<std::unique_ptr<Asset>>;
    return *v;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the entry's bytes only when all of them could be read; a short read counts as a failure,
// so callers never see a truncated file.
std::optional<std::string> ReadZipEntry(zip* archive, const std::string& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    // The size comes from the archive itself, so it is checked before a buffer of that size is
    // allocated. The limit is 512 MiB.
    if (st.size > kMaxEntrySize) return std::nullopt;
    zip_file_t* f = zip_fopen(archive, name.c_str(), 0);
    if (!f) return std::nullopt;
    std::string out(static_cast<size_t>(st.size), '\0');
    // An empty entry skips the read: n is 0, equals st.size, and the result is an empty string
    // rather than nothing.
    const zip_int64_t n = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return std::nullopt;
    return out;
}
}  // namespace

AssetBundle::AssetBundle(std::string name, std::string bytes, zip* archive, std::map<std::string, Entry> index)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_archive(archive), m_index(std::move(index)) {}

AssetBundle::~AssetBundle() {
    // Assets go before the archive whose bytes they came from.
    while (!m_loaded.empty()) {
        // The asset leaves the map before it is destroyed at the end of the round, so a destructor
        // that reaches back into this bundle finds no half-dead entry.
        auto asset = std::move(m_loaded.begin()->second);
        m_loaded.erase(m_loaded.begin());
    }
    // The archive is only read, so it is discarded rather than closed, which would be the call
    // that writes changes.
    if (m_archive) zip_discard(m_archive);
}

AssetBundle* AssetBundle::LoadFromMemory(std::string bytes, const std::string& name) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer: the string keeps ownership and has to live as
    // long as the archive.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip* archive = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!archive) {
        // An opened archive takes over its source; after a failed open the source is still ours to
        // free.
        if (src) zip_source_free(src);
        Log::Error("Bundle ", name, " is not a readable archive: ", zip_error_strerror(&err));
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    std::map<std::string, Entry> index;
    auto text = ReadZipEntry(archive, kIndexEntry);
    // Parsing without exceptions turns bad text into a discarded value, and a missing index
    // becomes null. Both fail the is_object test below.
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        Log::Error("Bundle ", name, " has no valid ", kIndexEntry);
        zip_discard(archive);
        return nullptr;
    }
    for (auto& a : doc["assets"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("file") || !a["file"].is_string())
            continue;
        // When two entries share a name, the later one wins.
        index[a["name"]] = Entry{a["file"], a.value("path", std::string())};
    }
    // The buffer must outlive the archive, so it moves into the bundle; its data pointer stays put.
    auto* bundle = new AssetBundle(name, std::move(bytes), archive, std::move(index));
    Loaded().emplace_back(bundle);
    return bundle;
}

// A file that cannot be read gives nullptr with no message from here; a file that is no bundle is
// logged by LoadFromMemory.
AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    auto bytes = AsyncQueue::ReadFile(path);
    if (!bytes) return nullptr;
    return LoadFromMemory(std::move(*bytes), BaseName(path));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    auto bytes = AsyncQueue::ReadFileAsync(path);
    // Only the file read happens off the main thread. Opening the archive waits for the posted
    // job, since it adds to the unlocked Loaded() list. A failed read still finishes the request,
    // with nullptr.
    AsyncQueue::Post([request, bytes, name = BaseName(path)] {
        auto data = bytes.get();
        request->Finish(data ? LoadFromMemory(std::move(*data), name) : nullptr);
    });
    return request;
}

bool AssetBundle::Contains(const std::string& assetName) const { return m_index.count(assetName) != 0; }

// Names come out in the map's sorted order, not in that of the index file.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& [name, e] : m_index) out.push_back(name);
    return out;
}

std::optional<std::string> AssetBundle::ReadEntry(const std::string& entryName) const {
    return ReadZipEntry(m_archive, entryName);
}

Asset* AssetBundle::LoadAsset(const std::string& assetName) {
    if (auto it = m_loaded.find(assetName); it != m_loaded.end()) return it->second.get();
    auto entry = m_index.find(assetName);
    if (entry == m_index.end()) return nullptr;
    // The asset is already being built further up the call stack, so its references lead back to
    // itself. Returning nullptr ends a recursion that would otherwise not stop.
    if (std::find(m_loading.begin(), m_loading.end(), assetName) != m_loading.end()) return nullptr;
    auto bytes = ReadEntry(entry->second.file);
    if (!bytes) {
        Log::Error("Bundle ", m_name, " lists ", entry->second.file, " but cannot read it");
        return nullptr;
    }
    // Companion files are looked up beside the asset: for "ui/Icons.json" dir is "ui/", and the
    // companion "Icons.png" is read as "ui/Icons.png". A file at the top of the archive has an
    // empty dir.
    const auto slash = entry->second.file.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : entry->second.file.substr(0, slash + 1);
    auto companions = [this, &dir](const std::string& name) { return ReadEntry(dir + name); };
    // Create can run code that destroys this bundle, so the Ref is what tells afterwards whether
    // members may still be touched.
    Ref<AssetBundle> self(this);
    m_loading.push_back(assetName);
    auto asset = AssetFactory::Create(BaseName(entry->second.file), entry->second.path, std::move(*bytes), companions);
    // A template's references may have unloaded this very bundle; then the asset has no home.
    if (!self) return nullptr;
    // Searched by name again, because nested loads may have changed the vector meanwhile. It comes
    // before the null test so that a failed asset can be tried again later.
    m_loading.erase(std::find(m_loading.begin(), m_loading.end(), assetName));
    if (!asset) return nullptr;
    auto& slot = m_loaded[assetName];
    slot = std::move(asset);
    return slot.get();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName) {
    auto request = std::make_shared<AssetBundleRequest>();
    // The job holds a Ref, not a plain pointer, because the bundle may be unloaded before it runs;
    // the request then finishes with nullptr.
    AsyncQueue::Post([request, self = Ref<AssetBundle>(this), assetName] {
        AssetBundle* bundle = self.Get();
        request->Finish(bundle ? bundle->LoadAsset(assetName) : nullptr);
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Moving the owners out leaves null pointers in m_loaded, so the clear below destroys the
    // assets only when the caller asked for that.
    if (!unloadAllLoadedObjects)
        for (auto& [name, asset] : m_loaded) Orphans().push_back(std::move(asset));
    m_loaded.clear();
    auto& all = Loaded();
    auto it = std::find_if(all.begin(), all.end(), [this](auto& b) { return b.get() == this; });
    if (it == all.end()) return;
    // The bundle leaves the list first and is deleted when doomed goes out of scope, so
    // destructors no longer find it there. Nothing after this may use a member.
    std::unique_ptr<AssetBundle> doomed = std::move(*it);
    all.erase(it);
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (auto& b : Loaded()) out.push_back(b.get());
    return out;
}

// Unload erases from the list, so the last bundle is fetched afresh each round instead of
// iterating. Newer bundles go first.
void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    while (!Loaded().empty()) Loaded().back()->Unload(unloadAllObjects);
}

void AssetBundle::UnloadOrphanedAssets() {
    // The list is emptied before anything is destroyed. A destructor that orphans more assets then
    // adds to a fresh list, whose contents wait for the next call.
    auto orphans = std::move(Orphans());
    Orphans().clear();
    orphans.clear();
}

}  // namespace kw
