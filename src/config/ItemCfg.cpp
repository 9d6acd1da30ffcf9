/*
 * Parses one row by position: SplitFields cuts it into the shared scratch vector, and fields 0 to
 * 7 fill the members in the order of Fields().
 */
#include "src/config/ItemCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void ItemCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Type);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Species);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Icon);
    ResourceInitUtil::InitField(FieldAt(fields, 4), Name);
    ResourceInitUtil::InitField(FieldAt(fields, 5), Desc);
    // The whole list sits in one field, so Cost stays at index 7 however many values Merit has.
    ResourceInitUtil::InitShortArray(FieldAt(fields, 6), Merit);
    ResourceInitUtil::InitField(FieldAt(fields, 7), Cost);
}

}  // namespace kindwater
