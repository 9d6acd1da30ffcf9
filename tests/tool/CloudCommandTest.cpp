/*
 * Tests the cloud commands from outside: the built tool is run through a shell and judged by its
 * exit code, its output and the files it leaves. SetUp puts an encoded save in the first data
 * directory, leaves the second one uncreated, and points both at one cloud location, a plain
 * folder or a WebDAV server with a password. The tests upload from the first, download into the
 * second and compare the two, or provoke failures and read the messages.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/EngineTest.h"
#include "tests/support/RcloneServer.h"

namespace kwtest {
namespace {
namespace fs = std::filesystem;

const char* kPassword = "tool-pw-Xq7-never-printed";

struct Ran {
    int code = -1;
    std::string out;
};

// The built tool, its standard output and error together.
Ran Tool(const std::string& args, const std::string& env = "") {
    // The variable assignment in front applies to this one command only; 2>&1 lets the tests find
    // error messages in the same text.
    const std::string cmd = env + " '" + std::string(KINDWATER_BINARY_DIR) + "/app/kindwater-tool' " + args + " 2>&1";
    Ran r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose returns a wait status, not the exit code, so it has to be unpacked: an exit with 2
    // gives 2, a death by signal gives -1.
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Moving an account through the cloud from one data directory to a new one, with a folder and
// with WebDAV (rclone, a password from the environment).
class CloudCommandTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_root = MakeTempDir("cloud-tool");
        m_a = m_root + "/a";
        m_b = m_root + "/b";
        if (GetParam()) {
            m_server = std::make_unique<RcloneServer>(m_root + "/served", "ann", kPassword);
            // A skip here also skips the test body; TearDown still runs.
            if (!m_server->Started()) GTEST_SKIP() << m_server->why();
            // Quoted here for the shell, so Cloud inserts it as it is.
            m_cloud = "'http://ann@127.0.0.1:" + std::to_string(m_server->Port()) + "/kindwater'";
            m_env = std::string("KINDWATER_CLOUD_PASSWORD='") + kPassword + "'";
        } else {
            m_cloud = "'" + m_root + "/synced/kindwater'";
        }
        fs::create_directories(m_a + "/saves/Saves");
        const Ran made = Tool("save encode '" + std::string(KINDWATER_FIXTURES_DIR) + "/save/account.json' '" + m_a +
                              "/saves/Saves/save.dat'");
        ASSERT_EQ(made.code, 0) << made.out;
    }
    void TearDown() override {
        // Stops the server before the folder it serves is deleted.
        m_server.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    Ran Cloud(const std::string& verb, const std::string& dir, const std::string& extra = "") {
        return Tool("cloud " + verb + " --data-dir '" + dir + "' --cloud " + m_cloud + " " + extra, m_env);
    }

    std::string m_root, m_a, m_b, m_cloud, m_env;
    std::unique_ptr<RcloneServer> m_server;
};

TEST_P(CloudCommandTest, UploadFromOneDataDirectoryAndDownloadIntoANewOneGiveTheSameAccount) {
    Ran up = Cloud("upload", m_a);
    ASSERT_EQ(up.code, 0) << up.out;
    // The second upload must replace the first: the output says so, and the list then shows one
    // record.
    up = Cloud("upload", m_a);
    ASSERT_EQ(up.code, 0) << up.out;
    EXPECT_NE(up.out.find("removed the earlier record"), std::string::npos) << up.out;

    const Ran list = Cloud("list", m_a);
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("1 record in "), std::string::npos) << "one record per player: " << list.out;
    EXPECT_NE(list.out.find("tarvok  skelvin:tarvok"), std::string::npos) << list.out;

    const Ran down = Cloud("download", m_b);
    ASSERT_EQ(down.code, 0) << down.out;
    const std::string cloudFile = m_b + "/saves/Saves/cloud.dat";
    const Ran mine = Tool("save decode '" + m_a + "/saves/Saves/save.dat'");
    const Ran theirs = Tool("save decode '" + cloudFile + "'");
    ASSERT_EQ(mine.code, 0) << mine.out;
    ASSERT_EQ(theirs.code, 0) << theirs.out;
    // Side by side as accounts (a map's order in the JSON is not fixed), and byte for byte.
    auto account = [](const std::string& out) { return nlohmann::json::parse(out.substr(0, out.rfind('}') + 1)); };
    EXPECT_EQ(account(theirs.out), account(mine.out));
    // Protobuf's JSON form writes 64-bit integers as strings, hence the quotes around -35.
    EXPECT_EQ(account(mine.out)["resources"]["2"], "-35");
    EXPECT_EQ(Read(cloudFile), Read(m_a + "/saves/Saves/save.dat"));
    EXPECT_FALSE(fs::exists(m_b + "/saves/Saves/save.dat")) << "without --restore the save is not touched";

    // --restore makes it the save and keeps the one it replaces, dated.
    std::ofstream(m_b + "/saves/Saves/save.dat", std::ios::trunc) << "the old save";
    // Now a save exists in the target, so the restore has something to set aside.
    const Ran restored = Cloud("download", m_b, "--restore");
    ASSERT_EQ(restored.code, 0) << restored.out;
    EXPECT_EQ(Read(m_b + "/saves/Saves/save.dat"), Read(m_a + "/saves/Saves/save.dat"));
    // The hyphen in the prefix matters: save.dat does not start with save- and is not counted.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(m_b + "/saves/Saves"))
        if (e.path().filename().string().rfind("save-", 0) == 0) {
            ++kept;
            EXPECT_EQ(Read(e.path().string()), "the old save");
        }
    EXPECT_EQ(kept, 1);

    for (const Ran* r : std::initializer_list<const Ran*>{&up, &list, &down, &restored}) EXPECT_EQ(r->out.find(kPassword), std::string::npos) << r->out;
}

TEST_P(CloudCommandTest, FailuresAreClearAndExitNonZero) {
    struct Case {
        std::string verb, dir, extra, says;
    };
    // The second directory has no save and nothing has been uploaded yet, so both commands meet an
    // empty place.
    const Case cases[] = {
        {"download", m_b, "", "there is no cloud record"},
        {"upload", m_b, "", "there is no save to upload"},
    };
    for (const Case& c : cases) {
        const Ran r = Cloud(c.verb, c.dir, c.extra);
        EXPECT_NE(r.code, 0) << c.verb;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // Overwrites the good save; the upload must check what it reads rather than store it.
    std::ofstream(m_a + "/saves/Saves/save.dat", std::ios::trunc) << "not a save";
    const Ran broken = Cloud("upload", m_a);
    EXPECT_NE(broken.code, 0);
    EXPECT_NE(broken.out.find("refused"), std::string::npos) << broken.out;

    if (GetParam()) {
        // The wrong password shares a fragment with the right one, so a single search shows that
        // neither is printed.
        const Ran refused = Tool("cloud list --data-dir '" + m_a + "' --cloud " + m_cloud,
                                 "KINDWATER_CLOUD_PASSWORD=wrong-Xq7-secret");
        EXPECT_NE(refused.code, 0);
        EXPECT_NE(refused.out.find("refused the user name or password"), std::string::npos) << refused.out;
        EXPECT_EQ(refused.out.find("Xq7"), std::string::npos) << refused.out;
    }
    // Neither --cloud nor the password variable is passed, and the expected code is exactly 2, not
    // just any non-zero one.
    const Ran none = Tool("cloud list --data-dir '" + m_b + "'");
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.out.find("no usable cloud location"), std::string::npos) << none.out;
}

// Runs each test twice, as Folder and as WebDav; the parameter is what GetParam returns in SetUp.
INSTANTIATE_TEST_SUITE_P(Locations, CloudCommandTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WebDav" : "Folder"; });

}  // namespace
}  // namespace kwtest
