#include "tools/artgen/Stalls.h"

#include <cstdio>
#include <filesystem>

#include "tools/artgen/Icons.h"
#include "tools/artgen/Svg.h"
#include "tools/artgen/Tables.h"

namespace artgen {

void BuildChestAtlas(const EmojiFont& font, const std::string& assetsDir, FileSet& files) {
    constexpr int kSize = 160;
    Atlas chests("Chests");
    for (const auto& row : ReadTable(assetsDir, "ChestCfg")) {
        if (row.empty()) continue;
        const std::string svg = assetsDir + "/Art/Chests/" + row[0] + ".svg";
        if (std::filesystem::exists(svg)) {
            chests.Add(row[0], RasterizeSvg(svg, kSize, kSize));
            continue;
        }
        // A market the table gained before it was drawn still gets a tile, and the build says so.
        std::fprintf(stderr, "artgen: no picture %s; drawing a paw print\n", svg.c_str());
        chests.Add(row[0], RenderIcon(font, {"🐾", Tone::Paper, 0, 1, 1, 1, true}, kSize));
    }
    chests.Write(files, 1200);
}

}  // namespace artgen
