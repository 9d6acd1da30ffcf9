#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/services/SavedDataChange.h"
#include "engine/services/ServiceEvent.h"

namespace kw {

// A cloud key-value store of strings. Set changes the local copy at once; Synchronize brings
// the local copy and the cloud's together and answers with SynchronizeComplete (success flag);
// when the cloud's document changed since the last synchronisation (another machine wrote it),
// SavedDataChanged tells why and which keys. Events arrive on the main thread on a later frame.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void Synchronize() = 0;

    ServiceEvent<bool> SynchronizeComplete;
    ServiceEvent<const SavedDataChange&> SavedDataChanged;
    // Raised before SavedDataChanged's AccountChange: the cloud now belongs to another account.
    ServiceEvent<> CloudUserChanged;

    // The store the game uses: the document "keyvalue.json" in CloudLocation::Active(), unless
    // Replace put another in its place.
    static KeyValueStore& Instance();
    static void Replace(std::unique_ptr<KeyValueStore> store);
};

}  // namespace kw
