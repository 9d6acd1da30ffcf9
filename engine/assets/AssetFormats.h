#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kw {

// How an asset path (no extension) maps to a file, and a file to an asset type.
//
//   extension         asset type            notes
//   .txt .tsv         TextAsset
//   .atlas.json       Texture + sprites     {"image": "Items.png", "sprites": [{"name", "x", "y",
//                                           "w", "h", "pivot": [x, y], "border": [l, b, r, t]}]};
//                                           the image sits beside it and belongs to it
//   .mat.json         Material              {"shader", "floats": {}, "colors": {"p": [r,g,b,a]},
//                                           "textures": {"p": "asset/path"}}
//   .controller.json  AnimatorController    {"default", "parameters", "clips", "states", "anyState"}: engine/anim/AnimatorGraph.h
//   .json             TemplateAsset         an object tree read by engine/data
//   .png              Texture               one sprite, named after the file, covering it
//   .wav .ogg         AudioClip
//   .ttf .otf         Font (shipped file)
//   .fontref          Font (system font)    {"family": "Noto Sans CJK SC", "style": "Bold"}
//   .manifest         AssetBundleManifest   only inside the manifest bundle
//
// When several files share a path, the first extension in the table wins; a .png named by an
// atlas is part of that atlas and no asset of its own. A reference to one sprite of a texture
// is written "texture/path:sprite".
class AssetFormats {
public:
    enum class Kind { Unknown, Text, Atlas, Material, Controller, Template, Texture, Audio, FontFile, FontRef, Manifest };

    static Kind KindOf(const std::string& fileName);
    // The extension that decided the kind (".atlas.json"), or "" when none did.
    static std::string ExtensionOf(const std::string& fileName);
    // The file name without that extension.
    static std::string StemOf(const std::string& fileName);
    // Known extensions, in the order that settles clashes.
    static const std::vector<std::string>& Extensions();

    // The file (relative to root) of an asset path, or nothing when there is none.
    static std::optional<std::string> FindFile(const std::string& root, const std::string& assetPath);

    // Splits "Atlases/Items:carp" into the asset path and the sprite name (empty without ':').
    static std::pair<std::string, std::string> SplitSubAsset(const std::string& reference);

    // Rejects paths that could leave the root: absolute ones, "..", empty parts, backslashes.
    static bool IsSafeRelativePath(const std::string& path);
};

}  // namespace kw
