#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/LogSink.h"

namespace kwtest {

// A fresh engine per test: no objects, scenes, routines or hooks; time at zero; a private
// data directory; every log line captured (and still shown on stderr).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of dt seconds each.
    void Frames(int n, float dt = 1.f / 60.f);

    const std::string& dataDir() const { return m_dataDir; }
    kw::CaptureSink& log() { return *m_log; }

private:
    std::shared_ptr<kw::CaptureSink> m_log;
    std::string m_dataDir;
};

// A new empty directory under the build tree, removed with the fixture.
std::string MakeTempDir(const std::string& tag);

}  // namespace kwtest
