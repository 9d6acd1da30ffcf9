#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/services/CloudStore.h"
#include "engine/services/KeyValueStore.h"

namespace kw {

// The key-value store stand-in: one JSON document "keyvalue.json" of keys in the cloud
// location. The local copy, the keys set since the last synchronisation and a digest of the
// document as last seen are kept in the configuration directory ("cloud-keyvalue.json"), so a
// document another machine wrote in between is told apart from our own.
class CloudKeyValueStore : public KeyValueStore {
public:
    using StoreSource = std::function<std::shared_ptr<CloudStore>()>;

    // source gives the store of the location at each synchronisation (null: none set);
    // statePath is where the local copy lives.
    CloudKeyValueStore(StoreSource source, std::string statePath);

    void SetString(const std::string& key, const std::string& value) override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void Synchronize() override;

    // The document's largest size; a synchronisation that would write more fails with a quota
    // violation change.
    static constexpr size_t QuotaBytes = 1024 * 1024;
    static constexpr const char* DocumentPath = "keyvalue.json";
    static std::string DefaultStatePath();

private:
    struct State {
        std::map<std::string, std::string> values;
        std::set<std::string> pending;
        std::string seenDigest;
        std::string location;
    };
    void LoadState();
    void SaveState() const;

    StoreSource m_source;
    std::string m_statePath;
    State m_state;
    bool m_syncing = false;
    int m_queuedSyncs = 0;
    // An answer arriving after the store is gone finds this expired and does nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kw
