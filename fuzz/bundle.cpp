// A bundle file as the game reads it: the archive, its index, and every asset it lists
// loaded and released.
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/data/Registry.h"
#include "fuzz/FuzzSupport.h"
#include "src/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    static const bool types = [] {
        kindwater::RegisterAllTypes(kw::Registry::Instance());
        return true;
    }();
    (void)types;
    kw::AssetBundle* bundle = kw::AssetBundle::LoadFromMemory(std::string(kindwater::fuzz::Text(data, size)), "fuzz.ab");
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(name);
    bundle->Unload(true);
    return 0;
}
