/*
 * Feeds literal rows, split at '|', to the FillData method of the config records and compares the
 * resulting fields. Each test fills a record directly from text and reads its public members, so
 * the expectations also document the column order of the tables. Rows that end in a separator,
 * leave a column empty or stop early show what the parser makes of absent text. No table file is
 * opened, and nothing is shared between tests.
 */
#include <gtest/gtest.h>

#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/EventCfg.h"
#include "src/config/GuideCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SensitiveCfg.h"
#include "src/config/SpeciesCfg.h"

namespace kindwater {
namespace {

TEST(ConfigRecords, LevelRowWithNegativeThreshold) {
    LevelCfg level;
    level.FillData("恶人|Title.Wrongdoer|Title.Wrongdoer.Desc|-50|4|8000|2");
    EXPECT_EQ(level.ID, "恶人");
    EXPECT_EQ(level.Name, "Title.Wrongdoer");
    EXPECT_EQ(level.Desc, "Title.Wrongdoer.Desc");
    EXPECT_EQ(level.Merits, -50);
    EXPECT_EQ(level.Power, 4);
    EXPECT_EQ(level.Max, 8000);
    EXPECT_EQ(level.Level, 2);
}

TEST(ConfigRecords, ChestRowAndTrailingSeparator) {
    // The last '|' of the second row opens a sixth, empty field, which must neither shift the
    // columns nor add an empty event to the list.
    for (std::string_view row : {"3|3|5,9|50|a,b", "3|3|5,9|50|a,b|"}) {
        ChestCfg chest;
        chest.FillData(row);
        EXPECT_EQ(chest.ID, "3");
        EXPECT_EQ(chest.Level, 3);
        EXPECT_EQ(chest.Cost, (std::vector<int32_t>{5, 9}));
        EXPECT_EQ(chest.Power, 50);
        EXPECT_EQ(chest.Events, (std::vector<std::string>{"a", "b"})) << row;
    }
}

TEST(ConfigRecords, EventRowWithEmptyItems) {
    EventCfg event;
    // Items is present but empty here and must give an empty list, not a list holding one empty
    // string.
    event.FillData("闭市|3|0|1.5|Event.Closed.Desc|");
    EXPECT_EQ(event.Right, 3);
    EXPECT_EQ(event.Type, 0);
    EXPECT_FLOAT_EQ(event.Value, 1.5f);
    EXPECT_EQ(event.Desc, "Event.Closed.Desc");
    EXPECT_TRUE(event.Items.empty());

    event.FillData("钓鱼|10|3|0|Event.Fishing.Desc|crucian,loach");
    EXPECT_EQ(event.Items, (std::vector<std::string>{"crucian", "loach"}));
}

TEST(ConfigRecords, BuffValues) {
    BuffCfg buff;
    buff.FillData("snail_omen|Buff.SnailOmen|d1|d2|1|300|snail|-1");
    EXPECT_EQ(buff.Type, 1);
    EXPECT_EQ(buff.Time, 300);
    EXPECT_EQ(buff.Target, "snail");
    EXPECT_EQ(buff.Value, -1.0f);
    // The empty seventh column has to overwrite the "snail" left by the first fill, so refilling a
    // record must not keep old text.
    buff.FillData("blessing|Buff.Blessing|d1|d2|0|600||20");
    EXPECT_EQ(buff.Value, 20.0f);
    EXPECT_TRUE(buff.Target.empty());
}

TEST(ConfigRecords, ItemMapGuideSpeciesAndWordRows) {
    ItemCfg item;
    item.FillData("crucian|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|6,5,-8,3|100");
    EXPECT_EQ(item.Species, "carp");
    EXPECT_EQ(item.Icon, "Items/crucian");
    EXPECT_EQ(item.Merit, (std::vector<int32_t>{6, 5, -8, 3}));
    EXPECT_EQ(item.Cost, 100);

    MapCfg map;
    map.FillData("river|1|Maps/river_icon|Map.River|Maps/river\r");
    EXPECT_EQ(map.Index, 1);
    EXPECT_EQ(map.Map, "Maps/river\r");  // a string keeps the CR of a CR LF file

    GuideCfg last;
    // The empty third column keeps its place; if it were skipped, "MapGrid" would slide into Next.
    last.FillData("5|Guide.Step5||MapGrid");
    EXPECT_TRUE(last.Next.empty());
    EXPECT_EQ(last.GbName, "MapGrid");

    SpeciesCfg species;
    species.FillData("carp|Species.Carp");
    EXPECT_EQ(species.Name, "Species.Carp");

    SensitiveCfg word;
    word.FillData("7|笨 蛋");
    EXPECT_EQ(word.ID, "7");
    EXPECT_EQ(word.Value, "笨 蛋");
}

TEST(ConfigRecords, ShortRowCalledDirectlyReadsMissingFieldsAsEmpty) {
    ItemCfg item;
    // Two of the eight columns are given. The other six read as empty text, hence an empty Merit
    // list and a Cost of 0.
    item.FillData("lonely|1");
    EXPECT_EQ(item.ID, "lonely");
    EXPECT_EQ(item.Type, 1);
    EXPECT_TRUE(item.Merit.empty());
    EXPECT_EQ(item.Cost, 0);
}

}  // namespace
}  // namespace kindwater
