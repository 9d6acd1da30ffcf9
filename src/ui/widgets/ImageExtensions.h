#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "src/scene/Materials.h"

namespace kindwater {

// Turns a UI image grey or dark with the shared materials "Gray" and "Dark" of the template
// "System/Material", loaded on first use. Turning either off gives back the default look.
class ImageExtensions {
public:
    static constexpr const char* MaterialPath = "System/Material";

    static void SetGray(kw::Image* image, bool gray);
    static bool IsGray(const kw::Image* image);
    static void SetDark(kw::Image* image, bool dark);
    static bool IsDark(const kw::Image* image);
    // Loads the table when it is not loaded; false (and an error) when it cannot be.
    static bool InitMaterials();
    // Forgets the table (tests load a different one).
    static void ResetMaterials();

private:
    static void Set(kw::Image* image, bool on, const char* name);
    static bool Is(const kw::Image* image, const char* name);
    static inline kw::Ref<Materials> s_materials;
};

}  // namespace kindwater
