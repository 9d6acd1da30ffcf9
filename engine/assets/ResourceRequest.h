#pragma once
#include "engine/assets/Asset.h"
#include "engine/assets/AsyncOperation.h"

namespace kw {

// An asynchronous load of one asset (from the built-in folder or a bundle).
class ResourceRequest : public AsyncOperation {
public:
    // The loaded asset; nullptr before completion, when missing, or once unloaded.
    Asset* asset() const { return m_asset.Get(); }
    void Finish(Asset* asset) {
        m_asset = Ref<Asset>(asset);
        Complete();
    }

private:
    Ref<Asset> m_asset;
};

}  // namespace kw
