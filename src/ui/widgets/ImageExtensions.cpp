/*
 * Swaps an image's material for a named one from a table that is loaded once and shared by all
 * images. Gray and dark use the same material slot, so the later one replaces the earlier, and
 * switching either off clears both.
 */
#include "src/ui/widgets/ImageExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/res/ResourceManager.h"

namespace kindwater {

bool ImageExtensions::InitMaterials() {
    if (s_materials) return true;
    auto* proto = ResourceManager::LoadPrefabSync<kw::GameObject>(MaterialPath);
    Materials* table = proto ? proto->GetComponent<Materials>() : nullptr;
    // A failed load stores nothing, so the next call tries again.
    if (!table) {
        kw::Log::Error("ImageExtensions: ", MaterialPath, " is missing or has no Materials component; images keep their look");
        return false;
    }
    // Setup runs only while the dictionary is empty, before the first lookup by name.
    if (table->m_materialDict.empty()) table->Setup();
    s_materials = kw::Ref<Materials>(table);
    return true;
}

void ImageExtensions::ResetMaterials() { s_materials = {}; }

void ImageExtensions::Set(kw::Image* image, bool on, const char* name) {
    if (!image) return;
    if (!on) {
        image->SetMaterial(nullptr);
        return;
    }
    if (!InitMaterials()) return;
    kw::Material* material = s_materials->GetMaterial(name);
    if (!material) kw::Log::Error("ImageExtensions: ", MaterialPath, " has no material ", name);
    // An unknown name ends up here as null, which is also what switching off sets.
    image->SetMaterial(material);
}

bool ImageExtensions::Is(const kw::Image* image, const char* name) {
    // An image without a material answers false before the table is loaded.
    if (!image || !image->material() || !InitMaterials()) return false;
    return image->material() == s_materials->GetMaterial(name);
}

void ImageExtensions::SetGray(kw::Image* image, bool gray) { Set(image, gray, "Gray"); }
bool ImageExtensions::IsGray(const kw::Image* image) { return Is(image, "Gray"); }
void ImageExtensions::SetDark(kw::Image* image, bool dark) { Set(image, dark, "Dark"); }
bool ImageExtensions::IsDark(const kw::Image* image) { return Is(image, "Dark"); }

}  // namespace kindwater
