#include "tools/artgen/Maps.h"

#include <cstdio>
#include <filesystem>

#include "tools/artgen/Svg.h"
#include "tools/artgen/Tables.h"

namespace artgen {
namespace {

constexpr int kPicture = 768;
constexpr int kIcon = 160;

// A map the table gained before anyone painted it: open water on paper, so its creatures still
// land in water, and the build says so.
const char* const kPlainLake =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 768 768">
  <rect x="4" y="4" width="760" height="760" rx="56" fill="#FFF9EC" stroke="#4A3A2A" stroke-opacity=".45" stroke-width="6"/>
  <rect x="60" y="120" width="648" height="520" rx="200" fill="#9FCFDB" stroke="#4A3A2A" stroke-opacity=".45" stroke-width="4"/>
</svg>)";
const char* const kPlainIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 160">
  <circle cx="80" cy="78" r="66" fill="#9FCFDB" stroke="#4A3A2A" stroke-opacity=".5" stroke-width="4"/>
</svg>)";

Image Draw(const std::string& path, const char* fallback, int size) {
    if (std::filesystem::exists(path)) return RasterizeSvg(path, size, size);
    std::fprintf(stderr, "artgen: no picture %s; drawing plain water\n", path.c_str());
    return RasterizeSvgText(fallback, size, size, path);
}

std::string SpriteName(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos || path.substr(0, slash) != "Maps" ? std::string() : path.substr(slash + 1);
}

}  // namespace

void BuildMapAtlas(const std::string& assetsDir, FileSet& files) {
    Atlas atlas("Maps");
    std::vector<std::pair<std::string, Image>> icons;
    const std::string art = assetsDir + "/Art/Maps/";
    for (const auto& row : ReadTable(assetsDir, "MapCfg")) {
        if (row.size() < 5) continue;
        if (const std::string map = SpriteName(row[4]); !map.empty()) atlas.Add(map, Draw(art + row[0] + ".svg", kPlainLake, kPicture));
        if (const std::string icon = SpriteName(row[2]); !icon.empty())
            icons.emplace_back(icon, Draw(art + row[0] + "_icon.svg", kPlainIcon, kIcon));
    }
    // Pictures three to a row, then the icons together on one shelf below them.
    for (auto& [name, image] : icons) atlas.Add(name, std::move(image));
    atlas.Write(files, 3 * (kPicture + 2) + 2);
}

}  // namespace artgen
