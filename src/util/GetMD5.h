#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace kindwater {

// Logs the MD5 fingerprint of the certificate the installed application is signed with, the
// form in which outside platforms register it. Only an Android build has such a certificate.
class GetMD5 : public kw::Component {
public:
    void Start() override;

    // The fingerprint ("AB:CD:…", 47 characters), or empty when there is no signing
    // certificate: always so on the desktop, where that is logged.
    static std::optional<std::string> GetSignatureMD5Hash();
    // MD5 of the bytes as 32 lowercase hexadecimal digits; empty (and an error logged) if the
    // digest cannot be made.
    static std::string GetMD5Hash(std::string_view bytes);
    // Upper-cases 32 hexadecimal digits and puts ':' between the pairs.
    static std::string FormatFingerprint(std::string_view hex);
};

}  // namespace kindwater
