/*
 * Fills a species row from its text, the name being kept as written, without trimming.
 */
#include "src/config/SpeciesCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void SpeciesCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Name);
}

}  // namespace kindwater
