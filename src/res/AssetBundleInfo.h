#pragma once
#include <cstdint>

#include "engine/assets/AssetBundle.h"

namespace kindwater {

// One loaded bundle and the number of its holders.
class AssetBundleInfo {
public:
    explicit AssetBundleInfo(kw::AssetBundle* bundle) : m_AssetBundle(bundle) {}

    kw::Ref<kw::AssetBundle> m_AssetBundle;
    int32_t m_ReferencedCount = 0;
};

}  // namespace kindwater
