#include "src/util/Md5Utils.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include "engine/core/Log.h"
#include "src/util/GetMD5.h"

namespace kindwater {
namespace {
// Length of the UTF-8 sequence starting with this byte; 1 for a stray byte, so it is skipped.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}
}  // namespace

std::string Md5Utils::ToGb2312(std::string_view utf8) {
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        kw::Log::Error("Md5Utils: the GB2312 converter is not available (glibc gconv modules missing?)");
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size() * 2);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char buf[256];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // Unmappable or malformed: one '?' for the character, then go on after it.
        out.push_back('?');
        const size_t skip = std::min(inLeft, Utf8Length(static_cast<unsigned char>(*in)));
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

std::string Md5Utils::MD5Encrypt(std::string_view text) {
    const std::string gb = ToGb2312(text);
    return GetMD5::GetMD5Hash(gb);
}

}  // namespace kindwater
