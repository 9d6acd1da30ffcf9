/*
 * Keeps string values in a local state file and reconciles them with one JSON document in the
 * cloud. Reads and writes touch only the local copy; each write also marks its key as pending.
 * Synchronize hands a snapshot of the state to a worker, which fetches the document, lays the
 * pending keys over it and uploads the result if there were any. The completion step then adopts
 * the merged values, keeps newer local writes pending and raises the events. One synchronisation
 * runs at a time.
 */
#include "engine/services/CloudKeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceWorker.h"

namespace kw {
namespace {

// A function-local static, created on first use, so Instance and Replace work whatever order other
// statics are initialised in.
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> s;
    return s;
}

// FNV-1a: a digest that stays the same from run to run, to tell a document from the last one seen.
std::string Digest(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator need 17 bytes. Zero padding keeps the length fixed, so
    // a digest is never empty and an empty seenDigest can mean that no document was seen.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

// Builds the cloud-backed store on the first call unless Replace has already supplied one. The
// lambda asks for the active location at each synchronisation, so a changed location takes effect
// without rebuilding the store.
KeyValueStore& KeyValueStore::Instance() {
    auto& s = Slot();
    if (!s)
        s = std::make_unique<CloudKeyValueStore>(
            [] { return std::shared_ptr<CloudStore>(CloudStore::For(CloudLocation::Active())); },
            CloudKeyValueStore::DefaultStatePath());
    return *s;
}

// Destroys the previous store, so references obtained from Instance before this call must not be
// used afterwards. Passing null makes the next Instance build the default again.
void KeyValueStore::Replace(std::unique_ptr<KeyValueStore> store) { Slot() = std::move(store); }

std::string CloudKeyValueStore::DefaultStatePath() { return Application::configDirectory() + "/cloud-keyvalue.json"; }

CloudKeyValueStore::CloudKeyValueStore(StoreSource source, std::string statePath)
    : m_source(std::move(source)), m_statePath(std::move(statePath)) {
    LoadState();
}

// Each part is checked on its own, so a missing or wrongly typed entry is skipped and the rest
// still loads. A missing file is the normal first run and is not logged.
void CloudKeyValueStore::LoadState() {
    std::ifstream in(m_statePath);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a parse error yields a discarded value, which is_object rejects.
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        Log::Warning("The key-value store's local copy ", m_statePath, " does not parse; starting empty");
        return;
    }
    if (j.contains("values") && j["values"].is_object())
        for (auto it = j["values"].begin(); it != j["values"].end(); ++it)
            if (it->is_string()) m_state.values[it.key()] = it->get<std::string>();
    if (j.contains("pending") && j["pending"].is_array())
        for (const auto& k : j["pending"])
            if (k.is_string()) m_state.pending.insert(k.get<std::string>());
    if (j.contains("seen") && j["seen"].is_string()) m_state.seenDigest = j["seen"].get<std::string>();
    if (j.contains("location") && j["location"].is_string()) m_state.location = j["location"].get<std::string>();
}

// Writes a temporary file beside the target and renames it over the old one, so a crash midway
// leaves the previous copy intact. A failure is only logged; the values in memory stay in use.
void CloudKeyValueStore::SaveState() const {
    nlohmann::json j = {{"values", m_state.values},
                        {"pending", m_state.pending},
                        {"seen", m_state.seenDigest},
                        {"location", m_state.location}};
    const std::string text = j.dump(2);
    // An error while creating the folder is not examined here; it shows up when the open below
    // fails.
    std::error_code ec;
    const std::filesystem::path path(m_statePath);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string tmp = m_statePath + ".tmp";
    // The values may hold the player's save: owner only.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The data is flushed to disk before the rename, so the final name does not come to point at
    // unwritten content. A short write counts as failure.
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(tmp.c_str(), m_statePath.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Warning("Cannot keep the key-value store's local copy in ", m_statePath);
    }
}

// Takes effect locally at once and reaches the cloud at the next Synchronize. Every call rewrites
// and flushes the whole state file, so frequent calls are costly.
void CloudKeyValueStore::SetString(const std::string& key, const std::string& value) {
    m_state.values[key] = value;
    m_state.pending.insert(key);
    SaveState();
}

// Reads the local copy only. An absent key gives nullopt, which differs from a key holding an
// empty string.
std::optional<std::string> CloudKeyValueStore::GetString(const std::string& key) const {
    auto it = m_state.values.find(key);
    if (it == m_state.values.end()) return std::nullopt;
    return it->second;
}

void CloudKeyValueStore::Synchronize() {
    // Calls made during a run are folded together: three of them lead to one further run when the
    // current one ends.
    if (m_syncing) {
        ++m_queuedSyncs;
        return;
    }
    // Shared by the two lambdas: the worker fills it, and the completion step reads it once the
    // worker is done.
    struct Result {
        bool ok = false;
        std::map<std::string, std::string> values;
        std::string seenDigest;
        std::optional<SavedDataChange> change;
        std::string error;
    };
    std::shared_ptr<CloudStore> store = m_source ? m_source() : nullptr;
    const std::string location = store ? store->Display() : std::string();
    // The worker gets a copy because SetString may change m_state while it runs; the completion
    // step compares the two.
    const State snapshot = m_state;
    auto result = std::make_shared<Result>();
    m_syncing = true;

    ServiceWorker::Run(
        [store, snapshot, location, result] {
            if (!store) {
                result->error = "no cloud location is set";
                return;
            }
            std::string remoteText;
            CloudError e = store->Get(DocumentPath, remoteText);
            // A missing document is not a failure: it counts as an empty cloud, and the first
            // upload creates it.
            if (e && e.code != CloudError::NotFound) {
                result->error = e.message;
                return;
            }
            std::map<std::string, std::string> remote;
            if (!e) {
                const nlohmann::json doc = nlohmann::json::parse(remoteText, nullptr, false);
                if (!doc.is_object()) {
                    result->error = "the cloud's key-value document does not parse";
                    return;
                }
                if (doc.contains("keys") && doc["keys"].is_object())
                    for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it)
                        if (it->is_string()) remote[it.key()] = it->get<std::string>();
            }
            const std::string digest = e ? std::string() : Digest(remoteText);
            // An empty stored location means that no synchronisation has succeeded yet, so the
            // first one is not an account change.
            const bool accountChanged = !snapshot.location.empty() && snapshot.location != location;
            if (!e && (digest != snapshot.seenDigest || accountChanged)) {
                SavedDataChange change;
                change.reason = accountChanged              ? SavedDataChangeReason::AccountChange
                                : snapshot.seenDigest.empty() ? SavedDataChangeReason::InitialSyncChange
                                                              : SavedDataChangeReason::ServerChange;
                // Lists only keys whose cloud value will replace a local one. With cloud a=1, b=2,
                // c=3, local a=1, b=5, c=9 and c pending, only b is listed: a is equal and c keeps
                // the local value.
                for (const auto& [k, v] : remote) {
                    auto mine = snapshot.values.find(k);
                    if (!snapshot.pending.count(k) && (mine == snapshot.values.end() || mine->second != v))
                        change.changedKeys.push_back(k);
                }
                result->change = change;
            }
            // The cloud's keys, with what was set here since the last synchronisation on top.
            std::map<std::string, std::string> merged = remote;
            for (const std::string& k : snapshot.pending) {
                auto mine = snapshot.values.find(k);
                if (mine != snapshot.values.end()) merged[k] = mine->second;
            }
            // Starting from the cloud's keys means that a local key which is neither pending nor
            // in the cloud drops out of the local copy.
            result->values = merged;
            result->seenDigest = digest;
            if (!snapshot.pending.empty()) {
                const std::string text = nlohmann::json{{"keys", merged}}.dump(2);
                // Exactly 1048576 bytes still passes. Above that nothing is uploaded, and the
                // quota change replaces any change found earlier in this run.
                if (text.size() > QuotaBytes) {
                    result->change = SavedDataChange{SavedDataChangeReason::QuotaViolationChange, {}};
                    result->error = "the key-value document would exceed " + std::to_string(QuotaBytes) + " bytes";
                    return;
                }
                if (CloudError put = store->Put(DocumentPath, text)) {
                    result->error = put.message;
                    return;
                }
                // Remembers the digest of our own upload, so the next run does not take it for
                // another machine's change.
                result->seenDigest = Digest(text);
            }
            result->ok = true;
        },
        [this, alive = std::weak_ptr<int>(m_alive), result, location] {
            // Must come before any use of this, since the store may have been destroyed while the
            // worker ran.
            if (alive.expired()) return;
            // Cleared before the events, so a listener that calls Synchronize starts a new run
            // directly.
            m_syncing = false;
            if (result->ok) {
                // Keys set while this synchronisation ran stay pending for the next one.
                std::set<std::string> setSince;
                // A key stays pending if its value now differs from the one in the merged result.
                // If a=1 was sent and a=2 was set meanwhile, a stays pending and keeps 2; if it is
                // still 1, it is settled.
                for (const std::string& k : m_state.pending) {
                    auto now = m_state.values.find(k);
                    auto sent = result->values.find(k);
                    if (now != m_state.values.end() && (sent == result->values.end() || sent->second != now->second))
                        setSince.insert(k);
                }
                for (const std::string& k : setSince) result->values[k] = m_state.values[k];
                m_state.values = result->values;
                m_state.pending = setSince;
                m_state.seenDigest = result->seenDigest;
                m_state.location = location;
                SaveState();
            } else if (!result->error.empty()) {
                // A failed run leaves values, pending keys and digest as they were, so the next
                // one tries the same work again.
                Log::Warning("The key-value store could not synchronise: ", result->error);
            }
            if (result->change && result->change->reason == SavedDataChangeReason::AccountChange) CloudUserChanged.Invoke();
            if (result->change) SavedDataChanged.Invoke(*result->change);
            SynchronizeComplete.Invoke(result->ok);
            if (m_queuedSyncs > 0) {
                // Reset before the call, because that run serves all the queued requests.
                m_queuedSyncs = 0;
                Synchronize();
            }
        });
}

}  // namespace kw
