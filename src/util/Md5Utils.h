#pragma once
#include <string>
#include <string_view>

namespace kindwater {

class Md5Utils {
public:
    // MD5 of the text's GB2312 bytes, as 32 lowercase hexadecimal digits. A character GB2312
    // cannot hold (and any invalid UTF-8) is encoded as '?', as the code page converter does.
    static std::string MD5Encrypt(std::string_view text);
    // The GB2312 (EUC-CN) bytes of a UTF-8 text, with the '?' rule above.
    static std::string ToGb2312(std::string_view utf8);
};

}  // namespace kindwater
