#pragma once
#include <string>
#include <vector>

namespace artgen {

// The rows of a '|'-separated content table, as fields; blank lines are skipped. Throws when
// the table cannot be read.
std::vector<std::vector<std::string>> ReadTable(const std::string& assetsDir, const std::string& table);

}  // namespace artgen
