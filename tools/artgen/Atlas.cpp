/*
 * Collects named images and packs them in rows onto one sheet. Add only stores; Write first places
 * every sprite, which fixes the sheet's size, then copies pixels and fills three entries of the
 * caller's file set: the PNG, its sprite list and a template that refers to sprites by sheet path
 * and name.
 */
#include "tools/artgen/Atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "tools/artgen/Png.h"

namespace artgen {

void Atlas::Add(const std::string& sprite, Image image, std::array<int, 4> border) {
    // References use the name alone, so a repeat throws before anything is stored.
    for (const auto& e : m_entries)
        if (e.name == sprite) throw std::runtime_error("atlas " + m_name + " has the sprite " + sprite + " twice");
    m_entries.push_back({sprite, std::move(image), border});
}

void Atlas::Write(FileSet& files, int maxWidth) const {
    // Shelf packing in the order added; a clear gutter keeps filtering from bleeding neighbours in.
    constexpr int kGap = 2;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, shelf = 0, width = 0;
    for (const auto& e : m_entries) {
        // With maxWidth 1446, two 720-pixel sprites fit exactly (724 + 720 + 2) and a third starts
        // a row at y 724. The x > kGap test keeps an over-wide sprite from leaving an empty row;
        // the sheet widens instead.
        if (x + e.image.width() + kGap > maxWidth && x > kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        places.push_back({x, y});
        x += e.image.width() + kGap;
        width = std::max(width, x);
        shelf = std::max(shelf, e.image.height());
    }
    // The last row never wrapped, so its height is added here.
    const int height = y + shelf + kGap;
    Image sheet(width, height);
    nlohmann::json sprites = nlohmann::json::array();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        const int w = e.image.width(), h = e.image.height();
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) sheet.at(places[i].x + xx, places[i].y + yy) = e.image.at(xx, yy);
        // Here y counts from the sheet's bottom: height 100, top 2 and h 20 give 78.
        nlohmann::json s = {{"name", e.name}, {"x", places[i].x}, {"y", height - places[i].y - h}, {"w", w}, {"h", h}};
        if (e.border != std::array<int, 4>{0, 0, 0, 0}) s["border"] = e.border;
        sprites.push_back(std::move(s));
    }
    const std::string sheetFile = "Atlases/Sheets/" + m_name;
    files[sheetFile + ".png"] = EncodePng(sheet);
    files[sheetFile + ".atlas.json"] = nlohmann::json{{"image", m_name + ".png"}, {"sprites", sprites}}.dump(1) + "\n";
    // Ordered, so the template reads as a hand-written one would: name, then components.
    nlohmann::ordered_json component;
    component["type"] = "Atlas";
    component["sprites"] = nlohmann::ordered_json::array();
    for (const auto& e : m_entries)
        component["sprites"].push_back(nlohmann::ordered_json{{"name", e.name}, {"sprite", SheetPath() + ":" + e.name}});
    nlohmann::ordered_json tmpl;
    tmpl["name"] = m_name;
    tmpl["components"] = nlohmann::ordered_json::array({component});
    files["Atlases/" + m_name + ".json"] = tmpl.dump(1) + "\n";
}

}  // namespace artgen
