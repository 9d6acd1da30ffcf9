#include <gtest/gtest.h>

#include "engine/services/HouseAdSettings.h"
#include "tests/support/EngineTest.h"

namespace {

class HouseAdSettingsTest : public kwtest::EngineTest {};

TEST_F(HouseAdSettingsTest, ReadsTheNetworkAndKeepsDefaultsForWhatIsWrongSayingWhy) {
    const kw::HouseAdSettings defaults;
    const auto s = kw::HouseAdSettings::FromText(R"({"Network": {
        "AdvertSeconds": 20, "LoadDelay": "soon", "CacheDelay": -1, "NoFillRate": 1.5, "InitDelay": 0,
        "Adverts": [{"Id": "tea", "Picture": "Sheets/Ads:tea", "Line": "Ads.Tea"}, {"Id": "bare"}, 7]}})",
                                                 "Ads.json");
    EXPECT_FLOAT_EQ(s.advertSeconds, 20);
    EXPECT_FLOAT_EQ(s.initDelay, 0);
    EXPECT_FLOAT_EQ(s.loadDelay, defaults.loadDelay);
    EXPECT_FLOAT_EQ(s.cacheDelay, defaults.cacheDelay);
    EXPECT_FLOAT_EQ(s.noFillRate, defaults.noFillRate);
    ASSERT_EQ(s.adverts.size(), 1u);
    EXPECT_EQ(s.adverts[0].picture, "Sheets/Ads:tea");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Network.LoadDelay is not a number"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Network.CacheDelay = -1 lies outside"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Network.NoFillRate = 1.5 lies outside"));
    EXPECT_EQ(log().Count(kw::LogLevel::Error, "an advert needs the texts Id, Picture and Line"), 2);
}

TEST_F(HouseAdSettingsTest, ABrokenOrMissingFileServesOnTheDefaults) {
    for (const char* text : {"", "[1, 2]", "{\"Network\": 3}"}) {
        SCOPED_TRACE(text);
        log().Clear();
        const auto s = kw::HouseAdSettings::FromText(text, "Ads.json");
        EXPECT_FLOAT_EQ(s.advertSeconds, 15);
        EXPECT_TRUE(s.adverts.empty());
        EXPECT_EQ(log().Count(kw::LogLevel::Error), 1);
    }
    const auto s = kw::HouseAdSettings::FromFile(dataDir() + "/no/Ads.json");
    EXPECT_FLOAT_EQ(s.advertSeconds, 15);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "No advert settings"));
}

}  // namespace
