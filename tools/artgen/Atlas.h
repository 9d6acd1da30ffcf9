#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"

namespace artgen {

// Generated files by path relative to the assets folder.
using FileSet = std::map<std::string, std::string>;

// One atlas: sprites packed into a sheet "Atlases/Sheets/<name>" (.atlas.json beside its .png)
// and the template "Atlases/<name>" whose Atlas component lists them in the order added.
class Atlas {
public:
    explicit Atlas(std::string name) : m_name(std::move(name)) {}

    // border: nine-slice insets in pixels, left, bottom, right, top.
    void Add(const std::string& sprite, Image image, std::array<int, 4> border = {0, 0, 0, 0});
    // Packs and writes the three files into files.
    void Write(FileSet& files, int maxWidth = 2048) const;

    const std::string& name() const { return m_name; }
    std::string SheetPath() const { return "Atlases/Sheets/" + m_name; }

private:
    struct Entry {
        std::string name;
        Image image;
        std::array<int, 4> border;
    };
    std::string m_name;
    std::vector<Entry> m_entries;
};

}  // namespace artgen
