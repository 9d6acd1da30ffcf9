#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/CloudLocation.h"
#include "engine/services/WebDavCloudStore.h"
#include "tests/engine/services/CloudFixture.h"

namespace kwtest {
namespace {

class CloudLocationTest : public CloudFixture {
protected:
    void TearDown() override {
        ::unsetenv(kw::CloudLocation::PasswordVariable);
        CloudFixture::TearDown();
    }
};

TEST_F(CloudLocationTest, ParsesFoldersAndWebDavAddresses) {
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    ::setenv("HOME", "/home/kwtest", 1);
    struct Case {
        std::string text;
        kw::CloudLocation::Kind kind;
        std::string where, user, password;
    };
    const Case cases[] = {
        {"", kw::CloudLocation::Kind::None, "(no cloud location)", "", ""},
        {"/srv/sync/kindwater/", kw::CloudLocation::Kind::Folder, "/srv/sync/kindwater", "", ""},
        {"~/Nextcloud/Kw", kw::CloudLocation::Kind::Folder, "/home/kwtest/Nextcloud/Kw", "", ""},
        {"file:///srv/a%20b", kw::CloudLocation::Kind::Folder, "/srv/a b", "", ""},
        {"https://cloud.example/remote.php/dav/files/ann/", kw::CloudLocation::Kind::WebDav,
         "https://cloud.example/remote.php/dav/files/ann", "", ""},
        {"HTTP://ann:p%40ss:x@127.0.0.1:8080/kw", kw::CloudLocation::Kind::WebDav, "http://127.0.0.1:8080/kw", "ann",
         "p@ss:x"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto loc = kw::CloudLocation::Parse(c.text, &why);
        ASSERT_TRUE(loc) << c.text << ": " << why;
        EXPECT_EQ(loc->kind, c.kind) << c.text;
        EXPECT_EQ(loc->Display(), c.where) << c.text;
        EXPECT_EQ(loc->user, c.user) << c.text;
        EXPECT_EQ(loc->password, c.password) << c.text;
    }
    for (const char* bad : {"ftp://host/x", "http://", "https://host/dav?x=1", "http://[bad/x", "http://host:99999/"}) {
        std::string why;
        EXPECT_FALSE(kw::CloudLocation::Parse(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(CloudLocationTest, ResolvesFromFlagThenPreferencesWithThePassword) {
    kw::PlayerPrefs::SetString(kw::CloudLocation::LocationKey, "http://127.0.0.1:9/kw");
    kw::PlayerPrefs::SetString(kw::CloudLocation::UserKey, "ann");
    kw::PlayerPrefs::SetString(kw::CloudLocation::PasswordKey, "from-prefs");

    kw::CloudLocation loc = kw::CloudLocation::Resolve();
    EXPECT_EQ(loc.url, "http://127.0.0.1:9/kw");
    EXPECT_EQ(loc.user, "ann");
    EXPECT_EQ(loc.password, "from-prefs");

    ::setenv(kw::CloudLocation::PasswordVariable, "from-env", 1);
    EXPECT_EQ(kw::CloudLocation::Resolve().password, "from-env");

    loc = kw::CloudLocation::Resolve("/srv/flagged");
    EXPECT_EQ(loc.kind, kw::CloudLocation::Kind::Folder);
    EXPECT_EQ(loc.folder, "/srv/flagged");
    EXPECT_EQ(kw::CloudLocation::Resolve("gopher://x").kind, kw::CloudLocation::Kind::None);
}

TEST_F(CloudLocationTest, StoredPreferencesAreForTheOwnerOnly) {
    kw::CloudLocation loc = *kw::CloudLocation::Parse("http://ann:secret-in-url@127.0.0.1:9/kw");
    kw::CloudLocation::Store(loc);
    const std::string path = kw::Application::configDirectory() + "/prefs.json";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("\"http://127.0.0.1:9/kw\""), std::string::npos) << "the URL is kept without credentials";
    kw::PlayerPrefs::Unload();
    EXPECT_EQ(kw::CloudLocation::Resolve().password, "secret-in-url");
}

// Every path that logs or reports about a WebDAV location: a refused password, an address that
// cannot be parsed, a server that is gone, a failed synchronisation.
TEST_F(CloudLocationTest, ThePasswordAppearsInNoLogNorError) {
    StartCloud(true);
    if (IsSkipped()) return;
    std::vector<std::string> reported;

    kw::CloudLocation wrong = m_location;
    wrong.password = "wrong-pw-Zq81-never-logged";
    std::string bytes;
    const kw::CloudError refused = kw::CloudStore::For(wrong)->Get("keyvalue.json", bytes);
    EXPECT_EQ(refused.code, kw::CloudError::Unauthorized) << refused.message;
    reported.push_back(refused.message);

    kw::CloudLocation::Resolve("http://kwplayer:" + std::string(kPassword) + "@[bad");
    kw::CloudLocation::Resolve("ftp://kwplayer:" + std::string(kPassword) + "@127.0.0.1/");

    auto store = std::shared_ptr<kw::CloudStore>(kw::CloudStore::For(m_location));
    kw::CloudKeyValueStore kv([store] { return store; }, dataDir() + "/kv.json");
    kv.SetString("k", "v");
    m_server->Kill();
    kv.Synchronize();
    Settle();
    const kw::CloudError gone = store->Put("x.json", "{}");
    EXPECT_EQ(gone.code, kw::CloudError::Network) << gone.message;
    reported.push_back(gone.message);

    for (const auto& e : log().entries()) reported.push_back(e.message);
    ASSERT_TRUE(log().Contains(kw::LogLevel::Warning, "could not synchronise"));
    for (const std::string& line : reported) {
        EXPECT_EQ(line.find("Zq81"), std::string::npos) << line;
        EXPECT_EQ(line.find(kUser + std::string(":")), std::string::npos) << line;
    }
}

TEST_F(CloudLocationTest, AServerThatDoesNotAnswerTimesOutClearly) {
    // A listening socket that never answers: the connection is made, no reply comes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    kw::CloudLocation loc = *kw::CloudLocation::Parse("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/kw");
    kw::WebDavCloudStore store(loc);
    store.SetTimeouts(5, 1);
    std::string bytes;
    const kw::CloudError e = store.Get("keyvalue.json", bytes);
    ::close(fd);
    EXPECT_EQ(e.code, kw::CloudError::Timeout) << e.message;
    EXPECT_NE(e.message.find("did not answer within 1 s"), std::string::npos) << e.message;
}

}  // namespace
}  // namespace kwtest
