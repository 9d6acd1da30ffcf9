// A cloud folder or WebDAV path with spaces, non-ASCII names or a '%' must come back as itself.
#include <gtest/gtest.h>

#include "engine/services/PercentEncoding.h"

namespace {

TEST(PercentEncoding, PathsRoundTripAndStrayPercentSignsStay) {
    const struct {
        const char* path;
        const char* encoded;
    } cases[] = {
        {"/home/a b/Saves/save.dat", "/home/a%20b/Saves/save.dat"},
        {"/云存档/记录.dat", "/%E4%BA%91%E5%AD%98%E6%A1%A3/%E8%AE%B0%E5%BD%95.dat"},
        {"/100%/x~y_z-1.json", "/100%25/x~y_z-1.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kw::PercentEncoding::EncodePath(c.path), c.encoded);
        EXPECT_EQ(kw::PercentEncoding::Decode(c.encoded), c.path);
    }
    EXPECT_EQ(kw::PercentEncoding::Decode("a%2"), "a%2");
    EXPECT_EQ(kw::PercentEncoding::Decode("a%zz%4a"), "a%zzJ");
}

}  // namespace
