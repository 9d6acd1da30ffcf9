#pragma once
#include <sys/types.h>

#include <string>

namespace kwtest {

// `rclone serve webdav` on 127.0.0.1 and a free port, serving a folder, for as long as the
// object lives. Started() is false (and why() says why) when rclone is missing or did not come up.
class RcloneServer {
public:
    RcloneServer(const std::string& folder, const std::string& user = "", const std::string& password = "");
    ~RcloneServer();
    RcloneServer(const RcloneServer&) = delete;
    RcloneServer& operator=(const RcloneServer&) = delete;

    bool Started() const { return m_pid > 0; }
    const std::string& why() const { return m_why; }
    // "http://127.0.0.1:PORT"
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int Port() const { return m_port; }
    // Kills the server at once, as a cut connection does.
    void Kill();

    static bool Available();

private:
    void Start();
    std::string m_folder, m_user, m_password;
    int m_port = 0;
    pid_t m_pid = -1;
    std::string m_why;
};

}  // namespace kwtest
