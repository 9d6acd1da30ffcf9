#pragma once
#include <string>
#include <vector>

#include "app/tool/ContentProblem.h"

namespace kindwater::tool {

// Reads the nine tables, the term table, atlases and window templates straight from an assets
// folder and checks that they fit together as the game expects. Sprites are checked only
// against atlases that exist, and object names only once window templates exist: notes() says
// what was left unchecked.
class ContentChecker {
public:
    explicit ContentChecker(std::string assetsDir);

    std::vector<ContentProblem> Run();
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    std::string m_assetsDir;
    std::vector<std::string> m_notes;
};

}  // namespace kindwater::tool
