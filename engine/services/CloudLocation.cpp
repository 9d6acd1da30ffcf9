/*
 * Turns text from a flag or the preferences into a folder or WebDAV location and holds the one in
 * use. Parse does the syntax and splits credentials off an address; Resolve chooses the text,
 * calls Parse and fills in a missing user or password. Active resolves once and caches the result
 * in a process-wide state that SetActive and ResetActive overwrite. Store writes the preferences
 * only and leaves the active location unchanged.
 */
#include "engine/services/CloudLocation.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/PercentEncoding.h"

namespace kw {
namespace {

// Only s is lower-cased, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

struct ActiveState {
    bool resolved = false;
    CloudLocation location;
};

ActiveState& A() {
    static ActiveState a;
    return a;
}

}  // namespace

// Store also saves this text as the location, so for a folder or an address it must remain
// something Parse can read back.
std::string CloudLocation::Display() const {
    switch (kind) {
        case Kind::Folder: return folder;
        case Kind::WebDav: return url;
        case Kind::None: break;
    }
    return "(no cloud location)";
}

// Blank text succeeds with Kind::None, so callers must tell an unset location from nullopt, which
// means unusable text.
std::optional<CloudLocation> CloudLocation::Parse(const std::string& raw, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<CloudLocation> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::string text = Trim(raw);
    CloudLocation loc;
    if (text.empty()) return loc;

    if (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://")) {
        const size_t schemeEnd = text.find("://") + 3;
        // The authority ends at the first slash, question mark or hash, or at the end of the text,
        // so an '@' later in the path is not taken for credentials.
        size_t hostEnd = text.find_first_of("/?#", schemeEnd);
        if (hostEnd == std::string::npos) hostEnd = text.size();
        std::string authority = text.substr(schemeEnd, hostEnd - schemeEnd);
        // The user part is everything before the last '@' of the authority.
        const size_t at = authority.rfind('@');
        if (at != std::string::npos) {
            const std::string userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            const size_t colon = userInfo.find(':');
            // Split at the first colon and only then decoded, so an encoded colon stays in its
            // part: "me:a%3Ab" gives user "me" and password "a:b". Without a colon the whole part
            // is the user.
            loc.user = PercentEncoding::Decode(userInfo.substr(0, colon));
            if (colon != std::string::npos) loc.password = PercentEncoding::Decode(userInfo.substr(colon + 1));
        }
        if (authority.empty()) return fail("the address names no server");
        // libcurl's own parser decides whether it is an address it can reach.
        CURLU* check = curl_url();
        const CURLUcode bad = check ? curl_url_set(check, CURLUPART_URL, text.c_str(), 0) : CURLUE_OUT_OF_MEMORY;
        curl_url_cleanup(check);
        if (bad != CURLUE_OK) return fail(std::string("the address does not parse: ") + curl_url_strerror(bad));
        // The base address gets document paths appended to it, which a query or fragment would
        // swallow.
        if (text.find_first_of("?#", schemeEnd) != std::string::npos)
            return fail("a WebDAV address cannot carry a query or a fragment");
        std::string path = text.substr(hostEnd);
        while (!path.empty() && path.back() == '/') path.pop_back();
        // Only the scheme is lower-cased; the path keeps its case because servers may distinguish
        // it. Rebuilding from the pieces leaves the credentials out of url.
        std::string scheme = text.substr(0, schemeEnd);
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        loc.kind = Kind::WebDav;
        loc.url = scheme + authority + path;
        return loc;
    }

    std::string path = text;
    if (StartsWithNoCase(path, "file://")) {
        path = PercentEncoding::Decode(path.substr(7));
        if (path.empty() || path[0] != '/') return fail("a file:// location must name an absolute folder");
    } else {
        const size_t scheme = path.find("://");
        if (scheme != std::string::npos && path.find('/') > scheme)
            return fail("only a folder or an http(s) WebDAV address can be a cloud location");
    }
    // Handles the player's own home only; a name such as "~other" is treated as a relative folder.
    // With HOME at /home/me, "~/saves" becomes /home/me/saves.
    if (path == "~" || path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return fail("HOME is not set, so ~ cannot be resolved");
        path = std::string(home) + path.substr(1);
    }
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) return fail("the folder cannot be resolved: " + ec.message());
    // Works on the text alone, so the folder need not exist and links are not followed:
    // "/a/./b/../c/" becomes "/a/c". The length check keeps the root "/" from becoming empty.
    std::string norm = abs.lexically_normal().string();
    while (norm.size() > 1 && norm.back() == '/') norm.pop_back();
    loc.kind = Kind::Folder;
    loc.folder = norm;
    return loc;
}

// A flag of only blanks counts as not given. Credentials in the address win; after that the user
// comes from the preferences, and the password from the environment variable before the
// preferences.
CloudLocation CloudLocation::Resolve(const std::string& flagValue) {
    const bool fromFlag = !Trim(flagValue).empty();
    const std::string text = fromFlag ? flagValue : PlayerPrefs::GetString(LocationKey);
    std::string why;
    std::optional<CloudLocation> parsed = Parse(text, &why);
    if (!parsed) {
        // The text itself may hold a password: only the reason is logged.
        Log::Error("The cloud location ", fromFlag ? "given by --cloud" : "in the preferences",
                   " cannot be used: ", why);
        return {};
    }
    CloudLocation loc = *parsed;
    if (loc.kind == Kind::WebDav && StartsWithNoCase(loc.url, "http://")) {
        const std::string host = loc.url.substr(7, loc.url.find_first_of(":/", 7) - 7);
        if (host != "127.0.0.1" && host != "localhost" && host != "[::1]")
            Log::Warning("The cloud location ", loc.url,
                         " is plain http: its password and saves cross the network unencrypted; use https");
    }
    if (loc.kind == Kind::WebDav) {
        if (loc.user.empty()) loc.user = PlayerPrefs::GetString(UserKey);
        if (loc.password.empty()) {
            const char* env = std::getenv(PasswordVariable);
            loc.password = env && *env ? env : PlayerPrefs::GetString(PasswordKey);
        }
    }
    return loc;
}

// Keys for empty parts are deleted, so the user or password of an earlier location is not picked
// up by Resolve for the new one.
void CloudLocation::Store(const CloudLocation& location) {
    if (!location.IsSet()) {
        PlayerPrefs::DeleteKey(LocationKey);
    } else {
        PlayerPrefs::SetString(LocationKey, location.Display());
    }
    if (location.user.empty()) PlayerPrefs::DeleteKey(UserKey);
    else PlayerPrefs::SetString(UserKey, location.user);
    if (location.password.empty()) PlayerPrefs::DeleteKey(PasswordKey);
    else PlayerPrefs::SetString(PasswordKey, location.password);
    PlayerPrefs::Save();
}

// The outcome is cached even when nothing usable was found, so a bad preference is logged once and
// not at every call. The reference points to shared state that SetActive and ResetActive change;
// copy it to keep a value.
const CloudLocation& CloudLocation::Active() {
    ActiveState& a = A();
    if (!a.resolved) {
        a.location = Resolve();
        a.resolved = true;
    }
    return a.location;
}

// Marks the state as resolved, so even an empty location sticks and the preferences are not
// consulted.
void CloudLocation::SetActive(const CloudLocation& location) {
    A().location = location;
    A().resolved = true;
}

void CloudLocation::ResetActive() { A() = {}; }

}  // namespace kw
