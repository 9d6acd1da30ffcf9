/*
 * Turns the bytes of one file into the asset that its file name calls for. Create first makes sure
 * a resolver is installed, because an asset under construction may refer to others, then builds by
 * kind and records the asset path last. Atlases also fetch their image through the companion
 * reader, and materials find textures through the resolver. A file that cannot be used gives
 * nullptr with a logged reason, while a bad detail inside an atlas or material is mostly skipped
 * or given a default.
 */
#include "engine/assets/AssetFactory.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AnimatorController.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/data/AssetResolver.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Instantiate.h"

namespace kw {
namespace {
using json = nlohmann::json;

// A value that is missing or not a number gives the fallback, so a sprite without "x" starts at 0.
float Num(const json& j, const char* key, float fallback = 0.f) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Builds a texture from the image named in the document and cuts it into the listed sprites. The
// document and its image are required; a missing sprite list just leaves the texture without
// sprites.
std::unique_ptr<Asset> MakeAtlas(const std::string& name, const std::string& fileName, const std::string& bytes,
                                 const AssetFactory::CompanionReader& companions) {
    auto doc = json::parse(bytes, nullptr, false);
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string()) {
        Log::Error("Atlas ", fileName, " is not an atlas document: it needs an \"image\" and a \"sprites\" list");
        return nullptr;
    }
    const std::string image = doc["image"];
    // The image name comes from the document, so it has to pass as a relative path before the
    // reader sees it. A refused name is reported like a missing image.
    std::optional<std::string> png = AssetFormats::IsSafeRelativePath(image) ? companions(image) : std::nullopt;
    if (!png) {
        Log::Error("Atlas ", fileName, " names the image ", image, ", which is not beside it");
        return nullptr;
    }
    auto tex = std::make_unique<Texture>(name, std::move(*png));
    if (auto it = doc.find("sprites"); it != doc.end() && it->is_array()) {
        for (auto& s : *it) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
            Vec2 pivot{0.5f, 0.5f};
            Vec4 border{};
            // The pivot is taken whole or not at all: anything but two numbers leaves it at the
            // centre, 0.5, 0.5.
            if (auto p = s.find("pivot"); p != s.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
                pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            if (auto b = s.find("border"); b != s.end() && b->is_array() && b->size() == 4) {
                float v[4] = {};
                // Here a bad element costs only itself: [4, "a", 4, 4] gives the border 4, 0, 4,
                // 4.
                for (int i = 0; i < 4; ++i) v[i] = (*b)[i].is_number() ? (*b)[i].get<float>() : 0.f;
                border = {v[0], v[1], v[2], v[3]};
            }
            tex->AddSprite(s["name"], Rect{Num(s, "x"), Num(s, "y"), Num(s, "w"), Num(s, "h")}, pivot, border);
        }
    }
    return tex;
}

// Accepts three or four numbers and leaves out untouched on failure.
bool ReadColor(const json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Alpha stays 1 when only three are given: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::unique_ptr<Asset> MakeMaterial(const std::string& name, const std::string& fileName, const std::string& bytes) {
    auto doc = json::parse(bytes, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Material ", fileName, " is not a JSON object");
        return nullptr;
    }
    auto mat = std::make_unique<Material>(name, doc.value("shader", std::string("UI/Default")));
    // This section and the three after it are optional, and an entry of the wrong type is skipped
    // without failing the material.
    if (auto it = doc.find("floats"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_number()) mat->SetFloat(k, v.get<float>());
    if (auto it = doc.find("colors"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items()) {
            Color c;
            if (ReadColor(v, c)) mat->SetColor(k, c);
        }
    if (auto it = doc.find("vectors"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items()) {
            if (!v.is_array() || v.size() != 4) continue;
            Vec4 vec;
            // Pointers to the four members let one loop fill them. A single element that is no
            // number drops the whole vector, unlike an atlas border.
            float* parts[4] = {&vec.x, &vec.y, &vec.z, &vec.w};
            bool numbers = true;
            for (size_t i = 0; i < 4; ++i) {
                if (!v[i].is_number()) numbers = false;
                else *parts[i] = v[i].get<float>();
            }
            if (numbers) mat->SetVector(k, vec);
        }
    if (auto it = doc.find("textures"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items()) {
            if (!v.is_string()) continue;
            // Relies on the resolver that Create installed. For the type Texture, AssetCastTo
            // hands back whatever object was found, so the dynamic_cast is the real type check.
            auto* tex = dynamic_cast<Texture*>(AssetResolver::Resolve(v.get<std::string>(), typeid(Texture)));
            if (!tex) Log::Warning("Material ", fileName, ": texture ", v.get<std::string>(), " not found");
            // A texture that was not found is only a warning; the key is still set, with nullptr.
            mat->SetTexture(k, tex);
        }
    return mat;
}
}  // namespace

std::unique_ptr<Asset> AssetFactory::Create(const std::string& fileName, const std::string& assetPath,
                                            std::string bytes, const CompanionReader& companions) {
    // Must come before the switch, as materials resolve their textures while they are being built.
    InstallDefaultResolver();
    const std::string name = AssetFormats::StemOf(fileName);
    std::unique_ptr<Asset> asset;
    switch (AssetFormats::KindOf(fileName)) {
        case AssetFormats::Kind::Text:
            asset = std::make_unique<TextAsset>(name, std::move(bytes));
            break;
        case AssetFormats::Kind::Atlas:
            asset = MakeAtlas(name, fileName, bytes, companions);
            break;
        case AssetFormats::Kind::Texture: {
            auto tex = std::make_unique<Texture>(name, std::move(bytes));
            // A width of 0 is how a Texture shows that its bytes could not be decoded.
            if (tex->width() == 0) {
                Log::Error("Texture ", fileName, " is not a PNG image");
                return nullptr;
            }
            // One sprite covers the whole image, so AssetCast can view a plain texture as a
            // Sprite: a 64 by 32 image gets the rectangle 0, 0, 64, 32.
            tex->AddSprite(name, Rect{0, 0, float(tex->width()), float(tex->height())});
            asset = std::move(tex);
            break;
        }
        case AssetFormats::Kind::Material:
            asset = MakeMaterial(name, fileName, bytes);
            break;
        case AssetFormats::Kind::Controller: {
            // Only the outermost shape is checked here; AnimatorController copes with missing or
            // odd members itself.
            auto doc = json::parse(bytes, nullptr, false);
            if (!doc.is_object()) {
                Log::Error("Animator controller ", fileName, " is not a JSON object");
                return nullptr;
            }
            asset = std::make_unique<AnimatorController>(name, std::move(doc));
            break;
        }
        case AssetFormats::Kind::Template: {
            GameObject* root = DocumentReader::ReadObject(bytes, fileName, detail::DefaultRegistry());
            if (!root) return nullptr;  // the loader has said why
            asset = std::make_unique<TemplateAsset>(name, root);
            break;
        }
        case AssetFormats::Kind::Audio: {
            // Everything of the audio kind that does not end in ".ogg" is taken as Wav.
            const bool ogg = AssetFormats::ExtensionOf(fileName) == ".ogg";
            asset = std::make_unique<AudioClip>(name, ogg ? AudioClip::Format::Ogg : AudioClip::Format::Wav, std::move(bytes));
            break;
        }
        case AssetFormats::Kind::FontFile:
            // A font file carries its bytes and leaves family and style empty; the font reference
            // below does the reverse and has no bytes.
            asset = std::make_unique<Font>(name, "", "", std::move(bytes));
            break;
        case AssetFormats::Kind::FontRef: {
            auto doc = json::parse(bytes, nullptr, false);
            if (!doc.is_object() || !doc.contains("family") || !doc["family"].is_string()) {
                Log::Error("Font reference ", fileName, " needs a \"family\"");
                return nullptr;
            }
            asset = std::make_unique<Font>(name, doc["family"], doc.value("style", std::string()), "");
            break;
        }
        case AssetFormats::Kind::Manifest: {
            AssetBundleManifest::Table table;
            if (!AssetBundleManifest::Parse(bytes, table)) {
                Log::Error("Bundle manifest ", fileName, " is malformed");
                return nullptr;
            }
            asset = std::make_unique<AssetBundleManifest>(name, std::move(table));
            break;
        }
        case AssetFormats::Kind::Unknown:
            Log::Error("No asset type reads files like ", fileName);
            return nullptr;
    }
    // The atlas and material builders may have returned nullptr, and those cases break out of the
    // switch instead of returning.
    if (asset) asset->SetPath(assetPath);
    return asset;
}

// Does nothing when a resolver is already set, so one installed earlier by the program stays, and
// calling this for each asset is cheap.
void AssetFactory::InstallDefaultResolver() {
    if (AssetResolver::IsSet()) return;
    AssetResolver::Set([](const std::string& reference, std::type_index type) {
        // The wanted type decides the view: a template asked for as GameObject gives its root
        // object, a texture asked for as Sprite its first sprite. A reference that loads nothing
        // stays nullptr.
        return AssetCastTo(Resources::LoadReference(reference), type);
    });
}


// Gives the image name as written in the document, without loading anything. Bad JSON and a
// missing or non-string "image" all give an empty string.
std::string AssetFactory::AtlasImageOf(const std::string& atlasJson) {
    auto doc = json::parse(atlasJson, nullptr, false);
    if (doc.is_object() && doc.contains("image") && doc["image"].is_string()) return doc["image"];
    return "";
}

}  // namespace kw
