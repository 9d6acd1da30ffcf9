/*
 * Runs rclone as a child process that serves a folder over WebDAV on the loopback address. Start
 * picks a port, forks, and polls until the port accepts a connection, the child exits or the tries
 * run out. A positive m_pid means a child still to be killed and reaped; a failed start leaves it
 * at -1, with the reason in m_why.
 */
#include "tests/support/RcloneServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kwtest {
namespace {

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the choice. The result stays 0 if
    // either call fails.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool Answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool RcloneServer::Available() { return std::system("command -v rclone >/dev/null 2>&1") == 0; }

RcloneServer::RcloneServer(const std::string& folder, const std::string& user, const std::string& password)
    : m_folder(folder), m_user(user), m_password(password) {
    Start();
}

RcloneServer::~RcloneServer() { Kill(); }

void RcloneServer::Start() {
    if (!Available()) {
        m_why = "rclone is not installed (scripts/setup installs it)";
        return;
    }
    m_port = FreePort();
    const std::string addr = "127.0.0.1:" + std::to_string(m_port);
    std::vector<std::string> args = {"rclone", "serve", "webdav", m_folder, "--addr", addr, "--config", "/dev/null",
                                     "-q"};
    if (!m_user.empty()) args.insert(args.end(), {"--user", m_user, "--pass", m_password});
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp("rclone", argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        m_why = "cannot start rclone";
        return;
    }
    m_pid = pid;
    // Up to 200 tries 25 ms apart, about 5 seconds of waiting.
    for (int i = 0; i < 200; ++i) {
        if (Answers(m_port)) return;
        int status = 0;
        // The child has ended and is reaped here, so m_pid must be cleared or Kill would signal a
        // number no longer its own.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_why = "rclone serve webdav exited at start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Kill();
    m_why = "rclone serve webdav did not answer on " + addr;
}

void RcloneServer::Kill() {
    // Makes a second call, or the destructor after a failed start, do nothing; a pid of -1 would
    // address many processes.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace kwtest
