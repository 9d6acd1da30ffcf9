/*
 * Gives service tests a temporary cloud, either a plain folder or that folder behind a local
 * WebDAV server, and a store opened on it. A test calls StartCloud first, uses m_location and
 * m_store, and calls Settle to let background work finish and its answers arrive.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/services/CloudLocation.h"
#include "engine/services/CloudStore.h"
#include "engine/services/ServiceWorker.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RcloneServer.h"

namespace kwtest {

// A cloud location for the services: a folder, or the same folder served by
// `rclone serve webdav` with a user and password (skipped when rclone is missing).
class CloudFixture : public EngineTest {
protected:
    static constexpr const char* kUser = "kwplayer";
    static constexpr const char* kPassword = "pw-Zq81-never-logged";

    void StartCloud(bool webdav) {
        m_cloudDir = MakeTempDir("cloud");
        if (webdav) {
            m_server = std::make_unique<RcloneServer>(m_cloudDir, kUser, kPassword);
            // The skip returns from this function only, leaving m_store null, so the calling test
            // must check for it and return as well.
            if (!m_server->Started()) GTEST_SKIP() << m_server->why();
            m_location.kind = kw::CloudLocation::Kind::WebDav;
            m_location.url = m_server->Url() + "/kindwater";
            m_location.user = kUser;
            m_location.password = kPassword;
        } else {
            m_location.kind = kw::CloudLocation::Kind::Folder;
            m_location.folder = m_cloudDir + "/kindwater";
        }
        m_store = std::shared_ptr<kw::CloudStore>(kw::CloudStore::For(m_location));
    }
    void TearDown() override {
        // The server goes first, so that it no longer serves the folder being deleted.
        m_server.reset();
        std::error_code ec;
        if (!m_cloudDir.empty()) std::filesystem::remove_all(m_cloudDir, ec);
        kw::CloudLocation::ResetActive();
        EngineTest::TearDown();
    }

    // Frames until the services have answered (or a generous bound of them has passed).
    void Settle() {
        // Outstanding is read again after each frame, so work started by an answer is waited for
        // too, up to 50 rounds.
        for (int i = 0; i < 50 && kw::ServiceWorker::Outstanding() > 0; ++i) {
            kw::ServiceWorker::WaitIdle();
            Frames(1);
        }
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string m_cloudDir;
    std::unique_ptr<RcloneServer> m_server;
    kw::CloudLocation m_location;
    std::shared_ptr<kw::CloudStore> m_store;
};

}  // namespace kwtest
