/*
 * Turns records into save files and back, and fetches cloud copies as files under the data
 * directory. An account goes through EncodeAsSaved to SaveBytes, which writes any pending backup
 * and then the save; Load goes through LoadFile. What must outlast one call, such as the backup
 * text, the failure streak and the last sync, is kept per save name in m_saves.
 * KeepBackupOnFirstSave therefore has to come before the first save of a run, or the loaded file
 * is replaced without a copy. DownLoadFile uses none of that state and runs as a coroutine, a step
 * per frame.
 */
#include "src/save/GameDataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/services/CloudLocation.h"
#include "engine/services/PercentEncoding.h"
#include "src/save/AccountCodec.h"
#include "src/save/DurableFile.h"
#include "src/save/BuffOrderSource.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace fs = std::filesystem;
namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// True when path names a file strictly inside dir, after resolving "..", symlinks and all.
bool IsInside(const std::string& path, const std::string& dir) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist yet, as a download target
    // usually does not. An error while resolving either path counts as outside.
    const fs::path base = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path rel = target.lexically_relative(base);
    // Compared by path component, not by text: from /data, /data/a gives "a" and passes, /data2/a
    // gives "../data2/a" and fails, and /data itself gives "." and fails.
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

// The path a file:// URL names, its %XX escapes decoded.
std::string FilePathOfUrl(const std::string& url) { return kw::PercentEncoding::Decode(url.substr(7)); }

// The URL as logged: a user and password in it are left out.
std::string WithoutCredentials(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    // The host part ends at the first slash, question mark or hash, so an @ further on in the path
    // is not taken for the end of a password. The last @ before that point counts, which keeps a
    // password containing @ out of the log as well.
    const size_t hostEnd = url.find_first_of("/?#", scheme + 3);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < scheme) return url;
    return url.substr(0, scheme + 3) + url.substr(at + 1);
}

// Up to four decimals with the trailing zeros cut: 512 of 2048 gives "25.0000", then "25.", then
// "25". The point stops the cut, so "100.0000" becomes "100" and not "1". A length of zero or less
// counts as complete.
std::string Percent(int64_t total, int64_t length) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", length > 0 ? static_cast<double>(total) / length * 100 : 100.0);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string LocalTimestamp() {
    const kw::DateTime t = kw::Clock::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// unique_ptr does not call its deleter for a null pointer, so these three need no check of their
// own when a handle or file could not be opened.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// libcurl calls this from inside curl_multi_perform. Returning anything but the size it offered
// would end the transfer with a write error. The data has no terminating zero, hence the explicit
// length.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}
}  // namespace

// Creates only the outer "saves" directory. The files lie one level deeper, in "saves/Saves",
// which SaveBytes and DownLoadFile create before they write.
std::string GameDataManager::GetDataPath() {
    const std::string dir = kw::Application::persistentDataPath() + "/saves";
    kw::Application::EnsureDirectory(dir);
    return dir;
}

std::string GameDataManager::FilePath() { return GetDataPath() + "/Saves/save.dat"; }
std::string GameDataManager::FileCloudLocalPath() { return GetDataPath() + "/Saves/cloud.dat"; }
std::string GameDataManager::SaveFilePath(const std::string& name) { return GetDataPath() + "/Saves/" + name + ".dat"; }

// The buff order is taken from the sources alive at this moment, so an account encoded after its
// sources are destroyed no longer gets their order.
std::string GameDataManager::EncodeAsSaved(const RpcData::Account& account) {
    return AccountCodec::Encode(account, BuffOrderSource::CurrentOrder());
}

bool GameDataManager::SaveBytes(std::span<const uint8_t> bytes, const std::string& name) {
    // The first use of a name creates its state. A map reference stays valid while other names are
    // added, so it can be held through the whole call.
    SaveState& state = m_saves[name];
    const std::string dir = GetDataPath() + "/Saves";
    const std::string path = dir + "/" + name + ".dat";

    DurableFile::Result result;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An error is ignored when the directory is there all the same; otherwise it is put into
    // result, so that it takes the same failure path as a failed write.
    if (ec && !fs::is_directory(dir)) {
        result.ok = false;
        result.step = "create directory";
        result.error = ec.value();
        result.path = dir;
    }
    // A backup that fails does not hold up the save itself; its text stays in memory for the next
    // attempt. The error is not logged while the save is already failing.
    if (result && !state.pendingBackup.empty()) {
        // The save that loaded at start-up goes to the backup before anything replaces it.
        const auto backup = DurableFile::Write(path + ".bak", state.pendingBackup);
        if (backup) {
            kw::Log::Info("Kept the save that loaded at start-up as ", path, ".bak");
            state.pendingBackup.clear();
        } else if (!state.failing) {
            kw::Log::Error("Could not keep the backup of save ", name, " (", backup.Reason(), "); it is tried again at the next save");
        }
    }
    if (result) {
        // The rename is made durable once per run and on close; between them a crash brings
        // back the previous save or this one, each whole.
        const bool syncDirectory = !state.directorySynced;
        const auto now = std::chrono::steady_clock::now();
        // Paced saves start only after the directory has been synced. With a pace of 2, a save 0.5
        // s after the last sync is swapped in unsynced, and one 2 s after it is written and
        // synced.
        const bool paced = !syncDirectory && m_syncPace > 0 &&
                           std::chrono::duration<double>(now - state.lastSync).count() < m_syncPace;
        if (paced) result = xs.SwapXML(path, bytes);
        else
            result = xs.CreateXML(path, bytes,
                                  syncDirectory ? DurableFile::Sync::FileAndDirectory : DurableFile::Sync::FileOnly);
        // Both marks move only on success, so a failed sync is tried again at the next save. A
        // paced save leaves lastSync alone; otherwise a steady run of them would put off the next
        // sync for ever.
        if (result && syncDirectory) state.directorySynced = true;
        if (result && !paced) state.lastSync = now;
    }

    if (result) {
        if (state.failing)
            kw::Log::Info("Save ", name, " works again after ", state.failures, " failed attempts");
        // Remembered before the flags are cleared, because the notice goes out last: a handler
        // that asks SaveFailing then already gets false.
        const bool recovered = state.failing;
        state.failing = false;
        state.failures = 0;
        state.reason.clear();
        state.lastGood = path;
        if (recovered) Notice("Notice.SaveResumed");
        return true;
    }

    // A failed directory sync comes after the rename: the new file is in place and whole.
    if (std::string_view(result.step) == "open directory" || std::string_view(result.step) == "sync directory")
        state.lastGood = path;
    const std::string reason = result.Reason();
    ++state.failures;
    // A streak of failures logs and notifies once, at its start. Later failures only raise the
    // count, unless the reason changes, which is logged again without a new notice.
    if (!state.failing) {
        state.failing = true;
        state.reason = reason;
        kw::Log::Error("Cannot save ", name, ": ", reason, "; ",
                       state.lastGood.empty() ? std::string("no earlier save is on disk")
                                              : "the last good save is " + state.lastGood,
                       ". Saving is tried again every second.");
        Notice("Notice.SaveFailed");
    } else if (reason != state.reason) {
        state.reason = reason;
        kw::Log::Error("Save ", name, " still fails, now with ", reason);
    }
    return false;
}

// Writes to out only when the result is Decoded; in the other two cases the caller's bytes stay as
// they were.
GameDataManager::FileState GameDataManager::LoadFile(const std::string& path, Bytes& out) const {
    if (!XmlSaver::HasFile(path)) return FileState::Missing;
    auto bytes = xs.LoadXmlBytes(path);
    if (!bytes) return FileState::Undecodable;
    out = std::move(*bytes);
    return FileState::Decoded;
}

std::optional<GameDataManager::Bytes> GameDataManager::Load(const std::string& name) {
    Bytes out;
    if (LoadFile(SaveFilePath(name), out) != FileState::Decoded) return std::nullopt;
    return out;
}

// A missing save is no error. Only the .dat file is removed: the .bak file and the state in
// m_saves remain.
void GameDataManager::Delete(const std::string& name) {
    const std::string path = SaveFilePath(name);
    if (!XmlSaver::HasFile(path)) return;
    kw::Log::Info("成功删除存档", name);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) kw::Log::Error("Cannot delete ", path, ": ", ec.message());
}

// Cutting 0 from the bytes 65, 0, 66 gives 65, 66. The reserve covers the case where nothing is
// cut, so the result never has to grow.
GameDataManager::Bytes GameDataManager::ByteCut(std::span<const uint8_t> value, uint8_t cut) {
    Bytes out;
    out.reserve(value.size());
    for (uint8_t b : value)
        if (b != cut) out.push_back(b);
    return out;
}

// Replaces any text still waiting under this name. Empty text means that no backup is pending.
void GameDataManager::KeepBackupOnFirstSave(const std::string& name, std::string verifiedText) {
    m_saves[name].pendingBackup = std::move(verifiedText);
}

void GameDataManager::SetLastGood(const std::string& name, const std::string& path) { m_saves[name].lastGood = path; }

bool GameDataManager::SaveFailing(const std::string& name) const {
    // Looked up with find, since the indexing operator would add an entry and cannot be used in a
    // const method. A name never saved counts as not failing.
    const auto it = m_saves.find(name);
    return it != m_saves.end() && it->second.failing;
}

std::string GameDataManager::SaveProblem(const std::string& name) const {
    const auto it = m_saves.find(name);
    if (it == m_saves.end() || !it->second.failing) return {};
    const SaveState& state = it->second;
    std::string text = "the last save failed (" + state.reason + "); ";
    if (state.lastGood.empty()) return text + "no save of this account was ever written, so the progress of this run is lost";
    text += "the last good save is " + state.lastGood;
    Bytes bytes;
    // The time comes from the file itself, read and decoded again here. If it is gone, does not
    // decode or has a wrong integrity check, the message names the path without a time.
    if (LoadFile(state.lastGood, bytes) == FileState::Decoded) {
        const auto decoded = AccountCodec::Decode(bytes);
        if (decoded.account && decoded.integrity != AccountCodec::Integrity::Wrong) {
            const kw::DateTime t = MathG::ConvertLongToDateTime(decoded.account->savetime());
            char buf[64];
            std::snprintf(buf, sizeof buf, " (saved %04d-%02d-%02d %02d:%02d:%02d)", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            text += buf;
        }
    }
    return text;
}

void GameDataManager::Notice(const std::string& term) {
    // Calling an empty std::function throws, so a notice with no handler set is dropped.
    if (OnSaveNotice) OnSaveNotice(term);
}

std::string GameDataManager::MoveAside(const std::string& path) {
    const std::string stem = path + ".corrupt-" + LocalTimestamp();
    std::string target = stem;
    // rename silently replaces an existing target, so a second file moved within the same second
    // gets "-1", a third "-2".
    for (int i = 1; DurableFile::Exists(target); ++i) target = stem + "-" + std::to_string(i);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        kw::Log::Error("Cannot move ", path, " aside: ", std::strerror(errno));
        return {};
    }
    return target;
}

// Both strings are taken by value because the coroutine outlives the caller's statement; a
// reference could dangle after the first suspension. The refusals below return before
// IsLoadingCloud is set and before anything at localPath is touched.
kw::Routine GameDataManager::DownLoadFile(std::string url, std::string localPath) {
    // A record of a cloud folder is a file:// URL; only files of that folder are read.
    const bool cloudFile = StartsWithNoCase(url, "file://");
    const kw::CloudLocation& cloud = kw::CloudLocation::Active();
    if (cloudFile) {
        const std::string path = FilePathOfUrl(url);
        if (cloud.kind != kw::CloudLocation::Kind::Folder || !IsInside(path, cloud.folder)) {
            kw::Log::Error("DownLoadFile refuses ", url,
                           ": only http and https URLs are fetched, and files of the cloud folder");
            co_return;
        }
    } else if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        kw::Log::Error("DownLoadFile refuses ", WithoutCredentials(url), ": only http and https URLs are fetched");
        co_return;
    }
    if (!IsInside(localPath, kw::Application::persistentDataPath())) {
        kw::Log::Error("DownLoadFile refuses ", localPath, ": the file must lie inside the data directory ",
                       kw::Application::persistentDataPath());
        co_return;
    }

    IsLoadingCloud = true;
    // The earlier copy goes before the transfer starts, so a failed download cannot leave an old
    // file that looks like the new one.
    if (DurableFile::Exists(localPath)) {
        kw::Log::Info("成功删除本地文件", localPath);
        std::remove(localPath.c_str());
    }
    kw::Application::EnsureDirectory(GetDataPath() + "/Saves");

    std::string body;
    std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<std::FILE, FileCloser> file;
    // Every way out below that is not a complete download comes through here.
    auto fail = [&](const std::string& why) {
        kw::Log::Error("DownLoadFile ", WithoutCredentials(url), " failed: ", why);
        // libcurl wants an easy handle taken off its multi handle before either is cleaned up. The
        // file is closed before it is removed.
        if (multi && easy) curl_multi_remove_handle(multi.get(), easy.get());
        file.reset();
        std::remove(localPath.c_str());
        IsLoadingCloud = false;
    };
    if (!easy || !multi) {
        fail("the HTTP client cannot be set up");
        co_return;
    }
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, cloudFile ? "file" : "http,https");
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A file of the WebDAV cloud location is fetched with its user and password.
    if (cloud.kind == kw::CloudLocation::Kind::WebDav && url.rfind(cloud.url + "/", 0) == 0 &&
        (!cloud.user.empty() || !cloud.password.empty())) {
        // The slash added to the location's URL makes the match end at a whole path part: a
        // location ending in /dav does not send its password for /dav2/a.
        curl_easy_setopt(easy.get(), CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy.get(), CURLOPT_USERNAME, cloud.user.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, cloud.password.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
    }
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // Turns a status of 400 or above into CURLE_HTTP_RETURNED_ERROR, so that an error page is not
    // stored as a save.
    curl_easy_setopt(easy.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    // Limits the whole transfer to 120 seconds, however steadily data arrives; the 15 seconds
    // above cover only connecting.
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    curl_multi_add_handle(multi.get(), easy.get());

    kw::Log::Info("localPath", localPath);
    file.reset(std::fopen(localPath.c_str(), "wb"));
    if (!file) {
        fail(std::string("cannot create the file: ") + std::strerror(errno));
        co_return;
    }

    int64_t total = 0;
    for (;;) {
        int running = 0;
        // Does whatever work is ready and returns without waiting. Its return code tells only of
        // the multi handle; how the transfer itself ended arrives as a message, read below.
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            fail("the transfer broke off");
            co_return;
        }
        CURLcode result = CURLE_OK;
        bool done = false;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
            if (msg->msg == CURLMSG_DONE) {
                done = true;
                result = msg->data.result;
            }
        if (done && result != CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
            fail(result == CURLE_HTTP_RETURNED_ERROR ? "the server answered HTTP " + std::to_string(status)
                                                     : std::string(curl_easy_strerror(result)));
            co_return;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // The done case is let in with an empty body too, so that a response without data still
        // has its length checked.
        if (!body.empty() || done) {
            if (length < 0) {
                fail("the response has no content length");
                co_return;
            }
            // Counted before the zero bytes are cut, because the content length includes them:
            // 1000 bytes with 24 zeros add 1000 here but write 976.
            total += static_cast<int64_t>(body.size());
            // The payload is Base64 text: a zero byte can only be filler.
            const Bytes chunk = ByteCut(AsBytes(body), 0);
            body.clear();
            if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
                fail(std::string("cannot write the file: ") + std::strerror(errno));
                co_return;
            }
            if (total % 1024 == 0)
                kw::Log::Info("当前下载文件大小:", length, "字节   当前下载大小:", total, "字节 下载进度",
                              Percent(total, length), "%");
            else
                kw::Log::Info("当前下载文件大小:", length, "字节   当前下载大小:", total, "字节字节 下载进度", "100",
                              "%");
        }
        if (done) {
            if (total != length) {
                fail("the response ended after " + std::to_string(total) + " of " + std::to_string(length) + " bytes");
                co_return;
            }
            break;
        }
        // Gives the frame back between reads. body and the handles live in the coroutine frame, so
        // the pointers libcurl holds stay valid until it resumes.
        co_await kw::NextFrame();
    }

    curl_multi_remove_handle(multi.get(), easy.get());
    // release keeps the deleter from closing the file a second time. fclose writes out what is
    // still buffered, so a full disk may show only here, and its result decides whether the
    // download counts.
    const bool closed = std::fclose(file.release()) == 0;
    if (!closed) {
        fail("cannot finish the file");
        co_return;
    }
    IsLoadingCloud = false;
}

}  // namespace kindwater
