/*
 * Parses one row by position: the split goes to the shared scratch vector, then fields 0 to 5 fill
 * the members in the order of Fields().
 */
#include "src/config/EventCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void EventCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Right);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Type);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Value);
    ResourceInitUtil::InitField(FieldAt(fields, 4), Desc);
    // A single field holding a list, hence the array parser.
    ResourceInitUtil::InitShortArray(FieldAt(fields, 5), Items);
}

}  // namespace kindwater
