/*
 * Logs a signing fingerprint at start and offers two static helpers for making one.
 * GetSignatureMD5Hash returns nullopt here, so Start logs the text "null". GetMD5Hash turns bytes
 * into hexadecimal digits, and FormatFingerprint turns such digits into the colon-separated form.
 */
#include "src/util/GetMD5.h"

#include <cctype>
#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace kindwater {

void GetMD5::Start() {
    const auto fingerprint = GetSignatureMD5Hash();
    kw::Log::Warning(fingerprint ? *fingerprint : std::string("null"));
}

std::optional<std::string> GetMD5::GetSignatureMD5Hash() {
    // The certificate is read through the Android package manager; a desktop build is not signed.
    kw::Log::Info("GetMD5: no signing certificate is available on this platform");
    return std::nullopt;
}

std::string GetMD5::GetMD5Hash(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to the bytes written, 16 for MD5.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        kw::Log::Error("GetMD5Hash() fail,error:", "the MD5 digest is not available from OpenSSL");
        return {};
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, then the low half: the byte 0xAF becomes "af".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

std::string GetMD5::FormatFingerprint(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() + hex.size() / 2);
    for (size_t i = 0; i < hex.size(); ++i) {
        // A colon goes before each pair but the first, so "ab12" gives "AB:12" and 32 digits give
        // 32 + 15 = 47 characters.
        if (i > 0 && i % 2 == 0) out.push_back(':');
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i]))));
    }
    return out;
}

}  // namespace kindwater
