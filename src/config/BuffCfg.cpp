/*
 * Parses one '|'-separated row by position: SplitFields cuts it into the shared scratch vector,
 * then each field goes to its member.
 */
#include "src/config/BuffCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

// The indexes repeat the order of Fields(), so a column moved in one must move in the other.
void BuffCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Name);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Desc);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Desc2);
    ResourceInitUtil::InitField(FieldAt(fields, 4), Type);
    ResourceInitUtil::InitField(FieldAt(fields, 5), Time);
    ResourceInitUtil::InitField(FieldAt(fields, 6), Target);
    ResourceInitUtil::InitField(FieldAt(fields, 7), Value);
}

}  // namespace kindwater
