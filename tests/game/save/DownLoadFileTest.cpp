/*
 * Runs the store's DownLoadFile routine against real sockets and checks the target file, the
 * IsLoadingCloud flag and the log. Download starts the routine on a component and ticks frames
 * until the flag drops. Plain HTTP cases get their replies from OneShotServer, which runs on its
 * own thread and serves a fixed text, so broken replies are easy to produce. The last test goes
 * through CloudSaveService instead, first with a folder and then with a WebDAV server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/services/CloudSaveService.h"
#include "tests/game/save/SaveStoreFixture.h"
#include "tests/support/RcloneServer.h"

namespace {
namespace fs = std::filesystem;

// Answers one request on 127.0.0.1 with a canned response, then closes.
class OneShotServer {
public:
    explicit OneShotServer(std::string response) : m_response(std::move(response)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname then reads back which port it gave.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_fd, 1);
        // Started only after listen, so a client that connects before accept runs waits in the
        // queue and is not refused. The thread uses this object's members, so the object must stay
        // in place until the destructor has joined it.
        m_thread = std::thread([this] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            // Reached when the destructor shuts the socket down before a client has connected.
            if (c < 0) return;
            char buf[4096];
            std::string request;
            // Searches all the text so far, since the blank line that ends the headers may be
            // split over two reads. Reading the request first matters: closing a socket with
            // unread input can reset the connection and lose the response.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            (void)!::write(c, m_response.data(), m_response.size());
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        });
    }
    // The shutdown wakes a thread still blocked in accept, which close alone need not do. The join
    // must come before m_thread is destroyed, as destroying a joinable thread ends the program.
    ~OneShotServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    std::string Url(const std::string& path = "/save.dat") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    std::string m_response;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

class DownLoadFileTest : public kwtest::SaveStoreTest {
protected:
    // Runs the download on a host and ticks until it has ended (bounded).
    void Download(const std::string& url, const std::string& path) {
        auto* host = kw::GameObject::Create("Host")->AddComponent<kw::Component>();
        host->StartRoutine(store().DownLoadFile(url, path));
        // The flag is read straight after StartRoutine, so this works only if the routine raises
        // it in its first step. After 2000 passes of at least 1 ms each the loop gives up with the
        // flag still set, which is why callers check the flag.
        for (int i = 0; i < 2000 && store().IsLoadingCloud; ++i) {
            Frames(1);
            ::usleep(1000);
        }
    }
    std::string target() { return kindwater::GameDataManager::FileCloudLocalPath(); }
};

TEST_F(DownLoadFileTest, FetchesTheBodyIntoTheFile) {
    // The length must match the Content-Length in the response below and the 3000 in the expected
    // log line.
    const std::string body(3000, 'Q');
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n" + body);
    // An older file in place makes the routine take its delete step, which the log check below
    // looks for.
    WriteFile(target(), "old");
    Download(server.Url(), target());
    EXPECT_FALSE(store().IsLoadingCloud);
    EXPECT_EQ(ReadFile(target()), body);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "成功删除本地文件"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "localPath" + target()));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "当前下载文件大小:3000字节   当前下载大小:"));
}

TEST_F(DownLoadFileTest, FailuresRemoveThePartialFileAndClearTheFlag) {
    struct Case {
        const char* name;
        std::string response;
        const char* logged;
    };
    // The first reply has a complete body but no stated length, the second sends 3 of 100 promised
    // bytes, and the third has a well-formed body under an error status. None of them may leave a
    // file behind.
    const Case cases[] = {
        {"no content length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabcdef", "no content length"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nabc", "failed"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!", "404"},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so that a message from the previous case cannot satisfy this one.
        log().Clear();
        OneShotServer server(c.response);
        Download(server.Url(), target());
        EXPECT_FALSE(store().IsLoadingCloud) << c.name;
        EXPECT_FALSE(fs::exists(target())) << c.name;
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, c.logged)) << c.name;
    }
}

TEST_F(DownLoadFileTest, RefusesUrlsThatAreNotHttpAndPathsOutsideTheDataDirectory) {
    // A marker file next to the data directory; it must still hold its text after the refused
    // downloads.
    WriteFile(dataDir() + "/../outside.txt", "keep me");
    struct Case {
        std::string url;
        std::string path;
        const char* logged;
    };
    // The first two rows have a good path and a bad scheme, the others a good scheme and a bad
    // path. The path with ".." begins with the data directory's own name, so comparing prefixes
    // would let it through. The last row names the directory itself, which is not a file inside
    // it.
    const Case cases[] = {
        {"file:///etc/passwd", target(), "only http and https"},
        {"ftp://example.org/x", target(), "only http and https"},
        {"http://127.0.0.1:9/x", dataDir() + "/../outside.txt", "inside the data directory"},
        {"http://127.0.0.1:9/x", "/tmp/kindwater-elsewhere.dat", "inside the data directory"},
        {"http://127.0.0.1:9/x", dataDir(), "inside the data directory"},
    };
    for (const auto& c : cases) {
        log().Clear();
        Download(c.url, c.path);
        EXPECT_FALSE(store().IsLoadingCloud);
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, c.logged)) << c.url << " " << c.path;
    }
    EXPECT_EQ(ReadFile(dataDir() + "/../outside.txt"), "keep me");
    // Removed by hand because it lies outside dataDir().
    fs::remove(dataDir() + "/../outside.txt");
}

TEST_F(DownLoadFileTest, ARefusedConnectionIsAFailure) {
    int port = 0;
    {
        OneShotServer server("");  // learn a free port, then let it close
        port = std::stoi(server.Url().substr(17));
    }
    Download("http://127.0.0.1:" + std::to_string(port) + "/x", target());
    EXPECT_FALSE(store().IsLoadingCloud);
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "DownLoadFile"));
}

}  // namespace

// A cloud record's file URL, from a cloud folder and from a WebDAV server that asks for a
// password: the record's bytes land in the file.
TEST_F(DownLoadFileTest, FetchesACloudRecordsFile) {
    const std::string cloudDir = kwtest::MakeTempDir("cloud");
    const std::string body = std::string(2500, 'R');
    WriteFile(dataDir() + "/up.dat", body);
    kwtest::RcloneServer server(cloudDir + "/dav", "ann", "pw-9");
    for (const bool webdav : {false, true}) {
        kw::CloudLocation loc;
        if (webdav) {
            if (!server.Started()) {
                // Skips this half with continue, so that the folder half still counts and the
                // checks after the loop still run.
                std::cout << "[  SKIPPED ] the WebDAV half: " << server.why() << "\n";
                continue;
            }
            loc = *kw::CloudLocation::Parse(server.Url() + "/kw");
            loc.user = "ann";
            loc.password = "pw-9";
        } else {
            loc = *kw::CloudLocation::Parse(cloudDir + "/folder");
        }
        kw::CloudLocation::SetActive(loc);
        kw::CloudSaveRecord record = kw::CloudSaveService::Create("tarvok", "skelvin:tarvok", 1, 0, 0, dataDir() + "/up.dat");
        // A true result from UploadNow means that it failed. The upload has to succeed first,
        // because the download below uses the record's fileUrl.
        ASSERT_FALSE(kw::CloudSaveService::Instance().UploadNow(record));
        // Without this, the file from the folder pass would still be there and could make the
        // WebDAV pass succeed.
        fs::remove(target());
        log().Clear();
        Download(record.fileUrl, target());
        EXPECT_FALSE(store().IsLoadingCloud);
        EXPECT_EQ(ReadFile(target()), body) << record.fileUrl;
        EXPECT_FALSE(log().Contains(kw::LogLevel::Error, "DownLoadFile")) << record.fileUrl;
    }
    // Outside the cloud folder a file:// URL is refused.
    log().Clear();
    // The file exists and was uploaded from here, so the refusal is about where it lies and not
    // about a missing file.
    Download("file://" + dataDir() + "/up.dat", target());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "only http and https"));
    // The active location outlives the test, so it is reset before the directory it may point to
    // is deleted.
    kw::CloudLocation::ResetActive();
    fs::remove_all(cloudDir);
}
