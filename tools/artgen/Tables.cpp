/*
 * Loads a '|'-separated file from the Config folder into rows of strings, which may differ in
 * length.
 */
#include "tools/artgen/Tables.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

std::vector<std::vector<std::string>> ReadTable(const std::string& assetsDir, const std::string& table) {
    const std::string path = assetsDir + "/Config/" + table + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark is dropped before the blank test, so a line holding nothing else is
        // skipped.
        if (rows.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '|')) fields.push_back(f);
        // getline yields nothing after a final '|': "a|b|" gives two fields, and this adds the
        // empty third.
        if (line.back() == '|') fields.emplace_back();
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace artgen
