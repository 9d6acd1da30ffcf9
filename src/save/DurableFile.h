#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kindwater {

class FileCalls;

// Whole-file writes that survive a crash or power loss at any moment: the reader sees either
// the old file or the new one, each whole, never a torn mix.
class DurableFile {
public:
    // Whether the rename itself is made durable. Without it a crash may bring back the
    // previous file, but never a torn one; the caller syncs where losing a rename matters.
    enum class Sync { FileOnly, FileAndDirectory };

    // Why a write failed: the step and its errno.
    struct Result {
        bool ok = true;
        const char* step = "";
        int error = 0;
        explicit operator bool() const { return ok; }
        // "write save.dat.tmp: No space left on device"; empty when the write succeeded.
        std::string Reason() const;
        std::string path;
    };

    // Writes path + ".tmp" in the same directory, fdatasyncs it, renames it over path and,
    // when asked, fsyncs the directory. On a failure before the rename the old file is
    // untouched and the temporary file is removed. Logs nothing: the caller knows the context.
    // The replaced file's last close, which frees its blocks, happens soon after on a helper
    // thread, so that no rename waits on a disk that discards freed blocks.
    static Result Write(const std::string& path, std::string_view contents, Sync sync = Sync::FileAndDirectory);
    // An unsynced Write for a file rewritten many times a second: the contents go over the
    // spare copy path + ".tmp" (the one the last swap left), which then trades names with path
    // in one step. A killed process leaves path whole, old or new, and the spare whole too;
    // nothing is synced, so a power cut may lose any of these writes or tear the file. No
    // file is made or deleted, so no disk blocks are freed (on a disk that discards freed
    // blocks, each free waits on the device). Falls back to a Write without syncs where the
    // file system cannot swap names.
    static Result Swap(const std::string& path, std::string_view contents);
    // The whole file, or empty when it cannot be opened or read.
    static std::optional<std::string> Read(const std::string& path);
    static bool Exists(const std::string& path);

    // The calls every write goes through; null puts the system's back.
    static void SetCalls(FileCalls* calls);
};

}  // namespace kindwater
