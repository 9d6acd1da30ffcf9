/*
 * Reads one table row into a MapCfg: the text is split into column strings, then each is parsed by
 * its field's own type.
 */
#include "src/config/MapCfg.h"

#include "src/config/ResourceInitUtil.h"

namespace kindwater {

void MapCfg::FillData(std::string_view data) {
    auto& fields = Scratch();
    SplitFields(data, fields);
    ResourceInitUtil::InitField(FieldAt(fields, 0), ID);
    ResourceInitUtil::InitField(FieldAt(fields, 1), Index);
    ResourceInitUtil::InitField(FieldAt(fields, 2), Icon);
    ResourceInitUtil::InitField(FieldAt(fields, 3), Name);
    ResourceInitUtil::InitField(FieldAt(fields, 4), Map);
}

}  // namespace kindwater
