/*
 * Stores files on a WebDAV server through libcurl's easy interface. Get, Put, Remove and List
 * first check the path with SafeRelative, then send their HTTP calls through Request, which packs
 * the transport result and the HTTP status into one Response. Each method decides which statuses
 * count as success and hands the rest to Failure, which turns them into a CloudError with a
 * readable message. A default CloudError means success and tests false. Requests block the calling
 * thread and share nothing but the location and the two timeouts.
 */
#include "engine/services/WebDavCloudStore.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <regex>

#include "engine/services/PercentEncoding.h"
#include "engine/services/ServiceWorker.h"

namespace kw {
namespace {

// Lets unique_ptr own the easy handle, so the early and the normal return of Request both release
// it.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Turns the five predefined XML entities back into characters. The ampersand goes last, so
// "&amp;lt;" ends as the text "&lt;" and is not unescaped twice. The search resumes one character
// past each replacement for the same reason.
std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
    return s;
}

// Accepts only relative paths whose every part is a real name. "saves/a.dat" passes; "", "/a",
// "a//b", "a/" and "a/../b" are refused, so a path cannot climb out of the location's folder.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// The counter separates names within one run and is atomic because several threads may upload at
// once; the random seed, drawn once per run, makes a clash with another device unlikely.
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return ".tmp-" + std::to_string(seed) + "-" + std::to_string(counter++);
}

// libcurl calls this once per received chunk, so it appends. Returning fewer bytes than were given
// would make libcurl fail the transfer.
size_t Collect(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

// Read position of one upload. The body is borrowed and must outlive the transfer; a negative
// cutAfter sends it whole.
struct Upload {
    const std::string* body;
    size_t offset = 0;
    long long cutAfter = -1;
};

// Hands libcurl the next piece of the body; returning 0 marks its end. With a cut of 10, a longer
// body and room for 4 bytes, the calls give 4, 4 and 2 bytes, and the next one aborts the
// transfer.
size_t Feed(char* buffer, size_t size, size_t n, void* user) {
    Upload& up = *static_cast<Upload*>(user);
    if (up.cutAfter >= 0 && up.offset >= static_cast<size_t>(up.cutAfter)) return CURL_READFUNC_ABORT;
    size_t room = size * n;
    if (up.cutAfter >= 0) room = std::min(room, static_cast<size_t>(up.cutAfter) - up.offset);
    const size_t count = std::min(room, up.body->size() - up.offset);
    std::memcpy(buffer, up.body->data() + up.offset, count);
    up.offset += count;
    return count;
}

// A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, so a long
// request does not hold up the worker's shutdown. Failure reports it as a broken connection.
int GiveUpWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return ServiceWorker::Stopping() ? 1 : 0;
}

}  // namespace

// Outcome of one request. The status stays 0 when no HTTP answer came, so callers test code before
// status.
struct WebDavCloudStore::Response {
    CURLcode code = CURLE_OK;
    long status = 0;
    bool connected = false;
    std::string body;
    std::string curlError;
};

// The flag is shared by all stores, so libcurl's global set-up runs once however many are made.
WebDavCloudStore::WebDavCloudStore(CloudLocation location) : m_location(std::move(location)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void WebDavCloudStore::SetTimeouts(long connectSeconds, long stallSeconds) {
    m_connectTimeout = connectSeconds;
    m_stallTimeout = stallSeconds;
}

// Runs one request on a fresh handle, with no state carried over from the last. The URL, body,
// header list and error buffer are all locals or caller's data that stay alive until
// curl_easy_perform returns.
WebDavCloudStore::Response WebDavCloudStore::Request(const std::string& method, const std::string& url,
                                                     const std::string* body,
                                                     const std::vector<std::string>& headers,
                                                     long long cutAfter) {
    Response r;
    std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
    if (!easy) {
        r.code = CURLE_FAILED_INIT;
        r.curlError = "the HTTP client cannot be set up";
        return r;
    }
    CURL* c = easy.get();
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which is needed when transfers run on
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, m_connectTimeout);
    // A transfer slower than one byte a second for the stall time is given up.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, m_stallTimeout);
    // Progress callbacks are off by default; without this line GiveUpWhenStopping would never be
    // called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &GiveUpWhenStopping);
    if (!m_location.user.empty() || !m_location.password.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, m_location.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_location.password.c_str());
    }
    std::unique_ptr<curl_slist, ListDeleter> list;
    // Appending returns the list's head, so ownership is released to the call and taken back from
    // its result.
    for (const std::string& h : headers) list.reset(curl_slist_append(list.release(), h.c_str()));
    Upload up{body, 0, cutAfter};
    // PUT streams through Feed, which can stop midway. Other methods pass the body as POST fields,
    // which libcurl does not copy, and CURLOPT_CUSTOMREQUEST then replaces the method word, as for
    // PROPFIND.
    if (method == "PUT") {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Feed);
        curl_easy_setopt(c, CURLOPT_READDATA, &up);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
        // No "Expect: 100-continue" wait before the body.
        list.reset(curl_slist_append(list.release(), "Expect:"));
        static const std::string empty;
        if (!body) up.body = &empty;
    } else {
        if (method != "GET") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (body) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        }
    }
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    r.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    // The connect time stays 0 if no connection was made, which tells Failure which of the two
    // timeouts ran out.
    curl_off_t connectTime = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectTime);
    r.connected = connectTime > 0;
    r.curlError = errbuf[0] ? errbuf : curl_easy_strerror(r.code);
    return r;
}

// Transport errors are sorted out before the status, because a broken transfer may carry no usable
// status. A success status the caller did not expect, such as 204 for a GET, falls through to the
// Server case.
CloudError WebDavCloudStore::Failure(const std::string& what, const Response& r) const {
    const std::string where = " (" + m_location.url + ")";
    if (r.code == CURLE_OPERATION_TIMEDOUT)
        return {CloudError::Timeout, what + ": the server did not answer within " +
                                         std::to_string(r.connected ? m_stallTimeout : m_connectTimeout) + " s" + where};
    if (r.code == CURLE_ABORTED_BY_CALLBACK || r.code == CURLE_SEND_ERROR || r.code == CURLE_RECV_ERROR ||
        r.code == CURLE_PARTIAL_FILE || r.code == CURLE_GOT_NOTHING)
        return {CloudError::Network, what + ": the connection broke off" + where};
    if (r.code == CURLE_COULDNT_CONNECT || r.code == CURLE_COULDNT_RESOLVE_HOST)
        return {CloudError::Network, what + ": the server cannot be reached" + where};
    if (r.code != CURLE_OK) return {CloudError::Network, what + ": " + r.curlError + where};
    if (r.status == 401 || r.status == 403)
        return {CloudError::Unauthorized, what + ": the server refused the user name or password (HTTP " +
                                              std::to_string(r.status) + ")" + where};
    if (r.status == 404) return {CloudError::NotFound, what + ": not there" + where};
    if (r.status == 507) return {CloudError::Storage, what + ": the server has no room left" + where};
    return {CloudError::Server, what + ": the server answered HTTP " + std::to_string(r.status) + where};
}

std::string WebDavCloudStore::UrlOf(const std::string& path) const { return m_location.url + "/" + PercentEncoding::EncodePath(path); }

// Only a 200 fills the output; on failure the caller's bytes stay as they were.
CloudError WebDavCloudStore::Get(const std::string& path, std::string& bytes) {
    if (!SafeRelative(path)) return {CloudError::Storage, "refused the cloud path " + path};
    Response r = Request("GET", UrlOf(path), nullptr, {});
    if (r.code != CURLE_OK || r.status != 200) return Failure("cannot read " + path, r);
    bytes = std::move(r.body);
    return {};
}

// Makes the folders from the top down, since MKCOL needs an existing parent. For "a/b/c.dat" it
// asks for the root, "a/" and "a/b/"; the last part is the file and is left out. For the root only
// a transport failure stops the walk.
CloudError WebDavCloudStore::EnsureFolders(const std::string& path) {
    // MKCOL answers 405 for a folder that is there already.
    Response root = Request("MKCOL", m_location.url + "/", nullptr, {});
    if (root.code != CURLE_OK) return Failure("cannot make the cloud folder", root);
    size_t slash = path.find('/');
    while (slash != std::string::npos) {
        Response r = Request("MKCOL", UrlOf(path.substr(0, slash)) + "/", nullptr, {});
        if (r.code != CURLE_OK || (r.status != 201 && r.status != 405 && r.status != 200))
            return Failure("cannot make the cloud folder " + path.substr(0, slash), r);
        slash = path.find('/', slash + 1);
    }
    return {};
}

CloudError WebDavCloudStore::Put(const std::string& path, const std::string& bytes) {
    const long long cut = TakeCut();
    if (!SafeRelative(path)) return {CloudError::Storage, "refused the cloud path " + path};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "saves/a.dat" is sent as "saves/.a.dat.tmp-" plus seed and counter. The target keeps its old
    // content if the upload fails, and the leading dot keeps List from returning the temporary
    // file.
    const std::string tmpUrl = UrlOf(folder + "." + name + TemporaryName());

    Response put = Request("PUT", tmpUrl, &bytes, {}, cut);
    // Folders are made only when the server reports a missing parent, which spares the usual write
    // the extra MKCOL calls. The upload is retried once.
    if (put.code == CURLE_OK && (put.status == 404 || put.status == 409)) {
        if (CloudError e = EnsureFolders(path)) return e;
        put = Request("PUT", tmpUrl, &bytes, {}, cut);
    }
    if (put.code != CURLE_OK || (put.status != 200 && put.status != 201 && put.status != 204)) {
        // A broken connection may leave a partial temporary file; it is never listed.
        if (put.code == CURLE_OK) Request("DELETE", tmpUrl, nullptr, {});
        return Failure("cannot upload " + path, put);
    }
    // Destination takes a full, percent-encoded URL. The server answers 201 when the target is new
    // and 204 when it was replaced.
    Response move = Request("MOVE", tmpUrl, nullptr, {"Destination: " + UrlOf(path), "Overwrite: T"});
    if (move.code != CURLE_OK || (move.status != 201 && move.status != 204 && move.status != 200)) {
        Request("DELETE", tmpUrl, nullptr, {});
        return Failure("cannot put " + path + " in place", move);
    }
    return {};
}

// A 404 counts as success: the file is gone either way, so a removal can be repeated.
CloudError WebDavCloudStore::Remove(const std::string& path) {
    if (!SafeRelative(path)) return {CloudError::Storage, "refused the cloud path " + path};
    Response r = Request("DELETE", UrlOf(path), nullptr, {});
    if (r.code == CURLE_OK && (r.status == 200 || r.status == 204 || r.status == 404)) return {};
    return Failure("cannot remove " + path, r);
}

// Lists the plain files directly inside the folder; an empty name means the root. A folder that
// does not exist gives an empty list and no error, and names is also empty after a failure.
CloudError WebDavCloudStore::List(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    if (!folder.empty() && !SafeRelative(folder)) return {CloudError::Storage, "refused the cloud path " + folder};
    static const std::string query =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/></d:prop></d:propfind>";
    const std::string url = (folder.empty() ? m_location.url : UrlOf(folder)) + "/";
    Response r = Request("PROPFIND", url, &query, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"});
    if (r.code == CURLE_OK && r.status == 404) return {};
    if (r.code != CURLE_OK || r.status != 207) return Failure("cannot list " + (folder.empty() ? "the cloud" : folder), r);

    // The optional prefix accepts "d:response", "D:response" and plain "response", since servers
    // choose their own. The lazy match ends at the first closing tag, which keeps entries apart.
    static const std::regex response(R"(<([A-Za-z0-9_]+:)?response[\s>][\s\S]*?</([A-Za-z0-9_]+:)?response>)");
    static const std::regex href(R"(<([A-Za-z0-9_]+:)?href>([^<]*)</)");
    static const std::regex collection(R"(<([A-Za-z0-9_]+:)?collection[\s/>])");
    for (auto it = std::sregex_iterator(r.body.begin(), r.body.end(), response); it != std::sregex_iterator(); ++it) {
        const std::string entry = it->str();
        // Drops subfolders, and with them the entry for the listed folder itself, which Depth 1
        // includes.
        if (std::regex_search(entry, collection)) continue;
        std::smatch m;
        if (!std::regex_search(entry, m, href)) continue;
        // The XML layer is undone before the percent-encoding it wraps. An href of
        // "/dav/saves/my%20game.dat" gives the name "my game.dat".
        std::string target = PercentEncoding::Decode(Unescape(m[2].str()));
        while (!target.empty() && target.back() == '/') target.pop_back();
        const std::string name = target.substr(target.rfind('/') + 1);
        if (!name.empty() && name[0] != '.') names.push_back(name);
    }
    return {};
}

}  // namespace kw
