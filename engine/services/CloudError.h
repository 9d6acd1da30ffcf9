#pragma once
#include <string>

namespace kw {

// The failure of a cloud operation, like a platform SDK's error: a code and a message a player
// can read. Code 0 is success. Messages never carry a password nor a URL's credentials.
struct CloudError {
    enum Code : int {
        None = 0,
        NotConfigured = 1,  // no cloud location is set
        Network = 2,        // the location cannot be reached, or the transfer broke off
        Timeout = 3,        // the location did not answer in time
        NotFound = 4,       // the file or record is not there
        Unauthorized = 5,   // the server refused the user name or password
        Server = 6,         // the server answered with another failure
        Storage = 7,        // a local or cloud folder cannot be read or written
        BadData = 8,        // a cloud document that does not parse
        NotSignedIn = 9,
    };

    int code = None;
    std::string message;

    explicit operator bool() const { return code != None; }
    static CloudError Ok() { return {}; }
};

}  // namespace kw
