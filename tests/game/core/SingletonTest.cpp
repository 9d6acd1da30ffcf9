#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "src/core/Singleton.h"

namespace kindwater {
namespace {

class Bus : public Singleton<Bus> {
public:
    ~Bus() override { std::fprintf(stderr, "bus gone;"); }
};

// Made before the bus, and leaves it in its destructor as PopInfoSystem leaves the message bus.
class Notices : public Singleton<Notices> {
public:
    ~Notices() override {
        if (Bus::HasInstance()) Bus::Instance();
        std::fprintf(stderr, "notices gone (bus %s);", Bus::HasInstance() ? "alive" : "gone");
    }
};

class Later : public Singleton<Later> {
public:
    ~Later() override { std::fprintf(stderr, "later gone;"); }
};

// At exit the singletons go in reverse order of creation, and one that asks after a singleton
// already destroyed learns it is gone instead of reaching freed memory.
TEST(SingletonDeathTest, ExitDestroysInReverseOrderOfCreation) {
    EXPECT_EXIT(
        {
            Notices::Instance();
            Bus::Instance();
            Later::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "later gone;bus gone;notices gone \\(bus gone\\);");
}

TEST(SingletonDeathTest, AResetSingletonLeavesTheOrderAndARemadeOneGoesFirst) {
    EXPECT_EXIT(
        {
            Bus::Instance();
            Later::Instance();
            Bus::ResetInstance();
            Bus::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "bus gone;bus gone;later gone;$");
}

}  // namespace
}  // namespace kindwater
