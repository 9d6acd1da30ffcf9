/*
 * Checks that this backend builds a draw list in each frame, keeps the last one, and answers a
 * screenshot request with a warning and no file.
 */
#include <gtest/gtest.h>

#include "engine/backend/null/NullBackend.h"
#include <filesystem>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

using NullBackendTest = kwtest::EngineTest;

TEST_F(NullBackendTest, BuildsTheDrawListEveryFrameAndRefusesScreenshots) {
    kw::NullBackend backend;
    backend.AttachToEngine();
    int built = 0;
    backend.SetDrawListSource([&](kw::DrawList& list) {
        ++built;
        // Clearing first keeps the count at one command even if the same list comes back each
        // frame.
        list.Clear();
        list.cmds.emplace_back();
    });
    backend.PumpEvents();
    Frames(3);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(backend.lastDrawList().cmds.size(), 1u);

    backend.RequestScreenshot(dataDir() + "/x.png");
    Frames(1);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "no screenshot"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/x.png"));
}

}  // namespace
