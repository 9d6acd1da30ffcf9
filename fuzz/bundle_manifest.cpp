// The bundle manifest's text: parsed or refused, and what parses writes back and parses to
// the same table.
#include <cstdlib>
#include <string>

#include "engine/assets/AssetBundleManifest.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    kw::AssetBundleManifest::Table table;
    if (!kw::AssetBundleManifest::Parse(std::string(kindwater::fuzz::Text(data, size)), table)) return 0;
    kw::AssetBundleManifest::Table again;
    if (!kw::AssetBundleManifest::Parse(kw::AssetBundleManifest::Serialize(table), again) || again != table)
        std::abort();
    return 0;
}
