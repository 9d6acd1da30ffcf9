#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tool/ContentProblem.h"

namespace kindwater::tool {

// Reads every template and scene of an assets folder through the game's own document reader
// (unknown fields, wrong types, broken references), then checks what the game only meets
// when it shows them: that every sprite, atlas, font, audio clip, material and controller
// they name exists, and that every text written as a term ("Main.Bag") is in the term table.
// Each problem names the file and the JSON pointer of the value.
class DocumentChecker {
public:
    // hasTerm answers whether the term table holds a term; nullptr leaves terms unchecked.
    DocumentChecker(std::string assetsDir, std::function<bool(const std::string&)> hasTerm);

    // notes gets what could not be checked: references into a generated folder (Atlases/,
    // Audio/) of a source tree where the build has not made it.
    void Run(std::vector<ContentProblem>& problems, std::vector<std::string>& notes);

    // Deeper JSON than this is refused before anything walks it.
    static constexpr int kMaxDepth = 256;

private:
    void CheckFile(const std::string& relative, std::vector<ContentProblem>& problems);
    // Why the asset reference does not resolve, or empty.
    std::string MissingAsset(const std::string& reference, const std::string& kind);
    const std::set<std::string>* SpritesOf(const std::string& atlasFile);

    std::string m_assets;
    std::function<bool(const std::string&)> m_hasTerm;
    std::map<std::string, std::unique_ptr<std::set<std::string>>> m_sprites;
    std::set<std::string> m_unbuilt;  // top folders referred to that do not exist
};

}  // namespace kindwater::tool
