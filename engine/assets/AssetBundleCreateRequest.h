#pragma once
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AsyncOperation.h"

namespace kw {

// An asynchronous load of a bundle file.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    // The bundle; nullptr before completion, when the file could not be read, or once unloaded.
    AssetBundle* assetBundle() const { return m_bundle.Get(); }
    void Finish(AssetBundle* bundle) {
        m_bundle = Ref<AssetBundle>(bundle);
        Complete();
    }

private:
    Ref<AssetBundle> m_bundle;
};

}  // namespace kw
