/*
 * Row splitting shared by the table types, with a FillData that leaves the record unchanged.
 */
#include "src/config/BaseResData.h"

namespace kindwater {

void BaseResData::FillData(std::string_view) {}

// "a||b" gives "a", "" and "b"; an empty row gives one empty field.
void BaseResData::SplitFields(std::string_view row, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t begin = 0;
    for (;;) {
        std::size_t bar = row.find('|', begin);
        if (bar == std::string_view::npos) {
            out.push_back(row.substr(begin));
            return;
        }
        out.push_back(row.substr(begin, bar - begin));
        begin = bar + 1;
    }
}

// Shared by all record types: the next split replaces the views held here.
std::vector<std::string_view>& BaseResData::Scratch() {
    static std::vector<std::string_view> fields;
    return fields;
}

}  // namespace kindwater
