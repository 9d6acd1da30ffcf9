#pragma once
#include <string>

namespace kw {

// URL percent-encoding of paths, shared by the cloud folder's file:// addresses, WebDAV request
// paths and the save store's download of a record's file.
class PercentEncoding {
public:
    // Every byte but letters, digits and "/-_.~" as %XX.
    static std::string EncodePath(const std::string& path);
    // %XX back to its byte; a '%' not followed by two hex digits stays as it is.
    static std::string Decode(const std::string& text);
};

}  // namespace kw
