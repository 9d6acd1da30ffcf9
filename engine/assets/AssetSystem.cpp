/*
 * Empties the asset system, dropping queued loads first so that none can refill the cache emptied
 * last.
 */
#include "engine/assets/AssetSystem.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AsyncQueue.h"
#include "engine/assets/Resources.h"

namespace kw {

void AssetSystem::Reset() {
    AsyncQueue::Clear();
    AssetBundle::UnloadAllAssetBundles(true);
    AssetBundle::UnloadOrphanedAssets();
    Resources::UnloadAll();
}

}  // namespace kw
