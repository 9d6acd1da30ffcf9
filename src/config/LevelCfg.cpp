/*
 * Parses one row by position through the shared scratch vector, with all seven fields going
 * through InitField. FieldAt covers short rows: with five fields, Max and Level are parsed from
 * empty text.
 */
#include "src/config/LevelCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void LevelCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Name);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Desc);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Merits);
    ResourceInitUtil::InitField(FieldAt(fields, 4), Power);
    ResourceInitUtil::InitField(FieldAt(fields, 5), Max);
    ResourceInitUtil::InitField(FieldAt(fields, 6), Level);
}

}  // namespace kindwater
