/*
 * Parses one row by position through the shared scratch vector; the indexes follow the order of
 * Fields().
 */
#include "src/config/ChestCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void ChestCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Level);
    // Cost and Events are vectors, so they take InitShortArray instead of InitField.
    ResourceInitUtil::InitShortArray(FieldAt(fields, 2), Cost);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Power);
    ResourceInitUtil::InitShortArray(FieldAt(fields, 4), Events);
}

}  // namespace kindwater
