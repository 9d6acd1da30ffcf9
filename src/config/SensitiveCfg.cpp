/*
 * Fills a row from its text, the second column going into Value as written, without trimming.
 */
#include "src/config/SensitiveCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void SensitiveCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Value);
}

}  // namespace kindwater
