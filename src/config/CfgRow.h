#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <string_view>
#include <type_traits>
#include <vector>

#include "src/config/BaseResData.h"
#include "src/config/ResourceInitUtil.h"

namespace kindwater {

// A table row type whose schema is written once: T::Fields() lists its columns by position,
// each a name and the member it fills. FillData parses field k of a row into column k, and the
// loader and the content check read the column names and count from the same list.
//
//   static constexpr auto Fields() { return std::array{Field<&MapCfg::ID>("ID"), Field<&MapCfg::Index>("Index")}; }
template <class T>
class CfgRow : public BaseResData {
public:
    struct Column {
        std::string_view name;
        void (*parse)(std::string_view text, T& row);
        // Why the text does not read as the member's type, or empty (the content check's view).
        std::string (*problem)(std::string_view text);
    };

    // Fields beyond the last column are ignored; a short row reads its missing ones as empty.
    void FillData(std::string_view data) override {
        static constexpr auto columns = T::Fields();
        auto& fields = Scratch();
        SplitFields(data, fields);
        for (std::size_t k = 0; k < columns.size(); ++k) columns[k].parse(FieldAt(fields, k), static_cast<T&>(*this));
    }

protected:
    // A column filled by the parser of its member's type: InitField, or InitShortArray for a list.
    template <auto Member>
    static constexpr Column Field(std::string_view name) {
        using Value = std::remove_cvref_t<decltype(std::declval<T&>().*Member)>;
        return {name, [](std::string_view text, T& row) { Parse(text, row.*Member); },
                [](std::string_view text) { return ResourceInitUtil::Problem(text, static_cast<const Value*>(nullptr)); }};
    }

private:
    template <class V>
    static void Parse(std::string_view text, V& out) {
        ResourceInitUtil::InitField(text, out);
    }
    template <class V>
    static void Parse(std::string_view text, std::vector<V>& out) {
        ResourceInitUtil::InitShortArray(text, out);
    }
};

}  // namespace kindwater
