// The one way a type is named: its registered name, else its class name without namespaces.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace kwtest::naming {

struct Renamed final : kw::Component {};
struct Plain {};
template <class T>
struct Box {};

TEST(RegistryNameOfTest, RegisteredNameElseTheUnqualifiedClassName) {
    kw::Registry registry;
    registry.Component<Renamed>("ShownAs");
    EXPECT_EQ(registry.NameOf<Renamed>(), "ShownAs");
    EXPECT_EQ(registry.NameOf<Plain>(), "Plain");
    EXPECT_EQ(registry.NameOf<Box<Plain>>(), "Box<kwtest::naming::Plain>");
    // Asked again, the same string: callers may keep the reference.
    EXPECT_EQ(&registry.NameOf<Plain>(), &registry.NameOf<Plain>());
}

}  // namespace kwtest::naming
