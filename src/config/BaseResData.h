#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kindwater {

// One row of a configuration table. Each table type redeclares HasKey and parses its row in
// FillData, which the game's tables take from their field table (CfgRow); the loader reads
// HasKey at compile time.
class BaseResData {
public:
    static constexpr bool HasKey = false;

    std::string ID;

    virtual void FillData(std::string_view data);
    virtual ~BaseResData() = default;

    // Splits on '|' keeping empty fields; the views point into row.
    static void SplitFields(std::string_view row, std::vector<std::string_view>& out);

protected:
    // A short row reads its missing fields as empty text, so a record never reads past its row.
    static std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t index) {
        return index < fields.size() ? fields[index] : std::string_view{};
    }
    // The split of the row being filled; reused so a table load allocates once per column count.
    static std::vector<std::string_view>& Scratch();
};

}  // namespace kindwater
