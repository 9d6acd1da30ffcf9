// artgen: draws the game's icon atlases, map pictures and UI frames from colour emoji glyphs and
// synthesizes its sounds, into a build's data/assets folder. The same inputs give the same bytes.
//
//   artgen --assets <source assets folder> --out <build data/assets folder>
//   artgen --app-icons <folder>      the desktop icons, as a hicolor icon theme tree
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tools/artgen/Adverts.h"
#include "tools/artgen/AppIcon.h"
#include "tools/artgen/Atlas.h"
#include "tools/artgen/EmojiFont.h"
#include "tools/artgen/Frames.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Music.h"
#include "tools/artgen/Sound.h"

namespace fs = std::filesystem;

namespace {

// The folders this tool owns inside the output; anything else there is left alone.
const char* const kOwned[] = {"Atlases", "Audio"};

bool SameContent(const fs::path& file, const std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Writes only files whose bytes changed, so the bundles downstream rebuild only when needed,
// and removes files of ours that are no longer made.
int Store(const artgen::FileSet& files, const fs::path& out) {
    int written = 0;
    for (const auto& [rel, bytes] : files) {
        const fs::path target = out / rel;
        if (SameContent(target, bytes)) continue;
        fs::create_directories(target.parent_path());
        const fs::path tmp = target.string() + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!f) throw std::runtime_error("cannot write " + tmp.string());
        }
        fs::rename(tmp, target);
        ++written;
    }
    for (const char* dir : kOwned) {
        std::error_code ec;
        if (!fs::is_directory(out / dir, ec) || fs::is_symlink(out / dir, ec)) continue;
        std::set<fs::path> stale;
        for (const auto& e : fs::recursive_directory_iterator(out / dir, ec))
            if (e.is_regular_file() && !files.count(fs::relative(e.path(), out).generic_string())) stale.insert(e.path());
        for (const auto& p : stale) fs::remove(p, ec);
    }
    return written;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: artgen --assets <source assets folder> --out <output assets folder>\n"
                 "       artgen --app-icons <output folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out, icons;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
        else if (!std::strcmp(argv[i], "--app-icons") && i + 1 < argc) icons = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else return Usage();
    }
    if (!icons.empty()) {
        if (!assets.empty() || !out.empty()) return Usage();
        try {
            artgen::FileSet files;
            artgen::BuildAppIcons(files);
            Store(files, icons);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "artgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (assets.empty() || out.empty()) return Usage();
    try {
        // Generated files never go into the source tree, not even through an old link to it.
        std::error_code ec;
        const fs::path src = fs::weakly_canonical(assets, ec), dst = fs::weakly_canonical(out, ec);
        if (std::mismatch(src.begin(), src.end(), dst.begin(), dst.end()).first == src.end()) {
            std::fprintf(stderr, "artgen: %s lies inside the source folder %s; give a build folder\n", out.c_str(), assets.c_str());
            return 1;
        }
        // Our folders must be real ones: writing through a link would land in the source tree.
        for (const char* dir : kOwned)
            if (fs::is_symlink(fs::path(out) / dir)) fs::remove(fs::path(out) / dir);
        artgen::FileSet files;
        {
            const artgen::EmojiFont font;
            artgen::BuildIconAtlases(font, assets, files);
            artgen::BuildAdvertAtlas(font, files);
        }
        artgen::BuildUiAtlas(assets, files);
        artgen::BuildStarAtlas(files);
        artgen::BuildSounds(files);
        artgen::BuildMusic(files);
        const int written = Store(files, out);
        std::printf("artgen: %zu files, %d rewritten, in %s\n", files.size(), written, out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
