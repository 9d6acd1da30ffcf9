/*
 * Parses one row by position through the shared scratch vector; a field missing from the row is
 * parsed as empty text.
 */
#include "src/config/GuideCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void GuideCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Desc);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Next);
    ResourceInitUtil::InitField(FieldAt(fields, 3), GbName);
}

}  // namespace kindwater
