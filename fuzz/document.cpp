// The template and scene reader over every type the game registers: the first byte picks a
// template (one object) or a scene (a list of roots); whatever is read is copied and destroyed.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Registry.h"
#include "fuzz/FuzzSupport.h"
#include "src/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    static kw::Registry* registry = [] {
        auto* r = new kw::Registry;
        kindwater::RegisterAllTypes(*r);
        return r;
    }();
    if (size == 0) return 0;
    const auto text = kindwater::fuzz::Text(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        if (kw::GameObject* root = kw::DocumentReader::ReadObject(text, "fuzz.json", *registry))
            kw::GameObject::DestroyImmediate(root);
    } else {
        std::vector<kw::GameObject*> roots;
        if (kw::DocumentReader::ReadObjectList(text, "fuzz.json", *registry, roots))
            for (auto* root : roots) kw::GameObject::DestroyImmediate(root);
    }
    return 0;
}
