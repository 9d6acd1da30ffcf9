/*
 * Carries out the list, upload and download commands on the player's cloud record. Each starts
 * with Open, which settles the data directory, the cloud location and the service in a Session,
 * and then makes blocking service calls one after another. SaveProblem guards both directions: a
 * file that does not decode as a save is neither uploaded nor restored. The exit code is 0 for
 * success, 1 for a failed operation and 2 when there is no usable location.
 */
#include "CloudTool.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/CloudLocation.h"
#include "engine/services/CloudSaveService.h"
#include "src/save/AccountCodec.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "src/save/SaveSettings.h"
#include "src/save/XmlSaver.h"

namespace kindwater::tool {
namespace {
namespace fs = std::filesystem;

// What one command works with, filled by Open; the service is null until Open has returned true.
struct Session {
    kw::CloudLocation location;
    std::unique_ptr<kw::CloudSaveService> service;
};

// The data directory and the cloud location of one command; false (with the reason on err)
// when there is no usable location.
bool Open(const CloudTool::Args& args, const char* verb, Session& s, std::ostream& err) {
    // The directory is set first, then loaded preferences are dropped, and only then is the
    // location resolved: with no --cloud it comes from the preferences, which must be those of the
    // chosen directory.
    if (!args.dataDir.empty()) kw::Application::SetDataDirOverride(args.dataDir);
    kw::PlayerPrefs::Unload();
    s.location = kw::CloudLocation::Resolve(args.cloud);
    if (!s.location.IsSet()) {
        err << "cloud " << verb << ": no usable cloud location: give --cloud DIR|URL, or set \""
            << kw::CloudLocation::LocationKey << "\" in " << kw::Application::configDirectory() << "/prefs.json\n";
        return false;
    }
    kw::CloudLocation::SetActive(s.location);
    s.service = kw::CloudSaveService::OnStore(std::shared_ptr<kw::CloudStore>(kw::CloudStore::For(s.location)));
    return true;
}

std::string When(int64_t localMs) { return kw::DateTime::FromEpochMilliseconds(localMs).ToString(); }

// Whether the file is a save this build can read: why not, or empty.
std::string SaveProblem(const std::string& path) {
    // The tests run from the outside in: readable, decipherable, an account record, integrity. The
    // first failure gives the reason. Only a value of Wrong fails the last test; any other
    // integrity result passes.
    const auto text = DurableFile::Read(path);
    if (!text) return "cannot read " + path;
    const XmlSaver codec(SaveSettings::Key());
    const auto bytes = codec.DecryptBytes(*text);
    if (!bytes) return path + " is not a save made with the configured key";
    const auto decoded = AccountCodec::Decode(*bytes);
    if (!decoded.account) return path + " deciphers but is not an account record";
    if (decoded.integrity == AccountCodec::Integrity::Wrong) return path + " fails its integrity check";
    return {};
}

// Local clock time in a form that suits a file name and sorts by age: fields are padded with
// zeros, so 07:08:09 ends in "070809".
std::string Stamp() {
    const kw::DateTime t = kw::Clock::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Returns the exit code as well, so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const char* verb, const kw::CloudError& e) {
    err << "cloud " << verb << ": " << e.message << " (error " << e.code << ")\n";
    return 1;
}

}  // namespace

int CloudTool::List(const Args& args, std::ostream& out, std::ostream& err) {
    Session s;
    if (!Open(args, "list", s, err)) return 2;
    std::vector<kw::CloudSaveRecord> records;
    // A CloudError converts to true when there is an error, so the body runs on failure only.
    if (kw::CloudError e = s.service->ListNow(records)) return Fail(err, "list", e);
    out << records.size() << (records.size() == 1 ? " record" : " records") << " in " << s.location.Display() << "\n";
    for (const kw::CloudSaveRecord& r : records)
        out << r.objectId << "  " << When(r.modifiedAt) << "  " << r.name << "  " << r.summary << "  played "
            << r.playedTime << "  progress " << r.progressValue << "  " << r.fileSize << " bytes\n";
    return 0;
}

int CloudTool::Upload(const Args& args, std::ostream& out, std::ostream& err) {
    Session s;
    if (!Open(args, "upload", s, err)) return 2;
    const std::string save = GameDataManager::FilePath();
    if (!DurableFile::Exists(save)) {
        err << "cloud upload: there is no save to upload at " << save << "\n";
        return 1;
    }
    if (const std::string why = SaveProblem(save); !why.empty()) {
        err << "cloud upload: refused: " << why << "\n";
        return 1;
    }
    // Listed before the upload, so the new record is not among those deleted afterwards.
    std::vector<kw::CloudSaveRecord> earlier;
    if (kw::CloudError e = s.service->ListNow(earlier)) return Fail(err, "upload", e);

    // The new record goes up first and the earlier ones go after it: a transfer cut half way
    // leaves the player's earlier record in the cloud.
    kw::CloudSaveRecord record = kw::CloudSaveService::Create(
        RecordName, RecordSummary, kw::Clock::Now().ToEpochMilliseconds(), 0, 0, save);
    if (kw::CloudError e = s.service->UploadNow(record)) return Fail(err, "upload", e);
    out << "uploaded " << save << " as record " << record.objectId << " (" << record.fileSize << " bytes) to "
        << s.location.Display() << "\n";
    // A failed delete does not stop the loop or undo the upload. The remaining records are still
    // tried, and the code becomes 1 because more than one record is left.
    int code = 0;
    for (const kw::CloudSaveRecord& old : earlier) {
        if (kw::CloudError e = s.service->DeleteNow(old)) {
            err << "cloud upload: the earlier record " << old.objectId << " stays: " << e.message << "\n";
            code = 1;
        } else {
            out << "removed the earlier record " << old.objectId << "\n";
        }
    }
    return code;
}

int CloudTool::Download(const Args& args, std::ostream& out, std::ostream& err) {
    Session s;
    if (!Open(args, "download", s, err)) return 2;
    std::vector<kw::CloudSaveRecord> records;
    if (kw::CloudError e = s.service->ListNow(records)) return Fail(err, "download", e);
    if (records.empty()) {
        err << "cloud download: there is no cloud record in " << s.location.Display() << "\n";
        return 1;
    }
    if (records.size() > 1)
        err << "cloud download: " << records.size() << " records in the cloud; taking the newest, "
            << records[0].objectId << "\n";
    // Taking the first as the newest rests on ListNow returning the records newest first.
    const kw::CloudSaveRecord& r = records[0];
    const std::string cloudFile = GameDataManager::FileCloudLocalPath();
    if (kw::CloudError e = s.service->DownloadNow(r, cloudFile)) return Fail(err, "download", e);
    // Tested before anything touches the save, so an unusable record leaves the player's current
    // one alone. The downloaded file stays where it is.
    if (const std::string why = SaveProblem(cloudFile); !why.empty()) {
        err << "cloud download: the record's file is not a usable save: " << why << "\n";
        return 1;
    }
    out << "downloaded record " << r.objectId << " of " << When(r.modifiedAt) << " to " << cloudFile << "\n";
    if (!args.restore) return 0;

    const std::string save = GameDataManager::FilePath();
    if (DurableFile::Exists(save)) {
        std::string kept = GameDataManager::SaveFilePath("save-" + Stamp());
        // Numbers from 2 when the name is taken: after "save-<stamp>" come "save-<stamp>-2" and
        // "save-<stamp>-3". The stamp is made anew on each turn, so it can move on with the clock.
        for (int n = 2; fs::exists(kept); ++n) kept = GameDataManager::SaveFilePath("save-" + Stamp() + "-" + std::to_string(n));
        std::error_code ec;
        // A rename, so the current save is moved aside whole; if that fails, the command stops
        // with the save still in place.
        fs::rename(save, kept, ec);
        if (ec) {
            err << "cloud download: cannot keep the current save as " << kept << ": " << ec.message()
                << "; the save is unchanged\n";
            return 1;
        }
        out << "kept the earlier save as " << kept << "\n";
    }
    // The save path is free by now. If the read or the write below fails, the earlier save is
    // still found under its dated name.
    const auto text = DurableFile::Read(cloudFile);
    if (!text) {
        err << "cloud download: cannot read " << cloudFile << " again\n";
        return 1;
    }
    const DurableFile::Result written = DurableFile::Write(save, *text);
    if (!written) {
        err << "cloud download: cannot make the record the save: " << written.Reason() << "\n";
        return 1;
    }
    out << "the cloud record is now the save " << save << "\n";
    return 0;
}

}  // namespace kindwater::tool
