#pragma once

namespace kw {

// The asset system as a whole: what a fresh engine (tests, a restart) must drop beside
// Engine::Reset, which knows nothing of assets.
class AssetSystem {
public:
    // Drops pending asynchronous loads, every bundle, every built-in asset and every asset left
    // alive by a bundle unload. Refs to any of them read empty afterwards.
    static void Reset();
};

}  // namespace kw
