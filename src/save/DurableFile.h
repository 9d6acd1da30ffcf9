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
    // RenameOnly syncs nothing: a killed process still leaves the old or the new file whole
    // (the rename is atomic), but a power cut may lose any unsynced write, and on a file
    // system that does not write data before a replacing rename it may leave an empty file.
    enum class Sync { FileOnly, FileAndDirectory, RenameOnly };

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

    // Writes path + ".tmp" in the same directory, fdatasyncs it (unless RenameOnly), renames
    // it over path and, when asked, fsyncs the directory. On a failure before the rename the old file is
    // untouched and the temporary file is removed. Logs nothing: the caller knows the context.
    static Result Write(const std::string& path, std::string_view contents, Sync sync = Sync::FileAndDirectory);
    // The whole file, or empty when it cannot be opened or read.
    static std::optional<std::string> Read(const std::string& path);
    static bool Exists(const std::string& path);

    // The calls every write goes through; null puts the system's back.
    static void SetCalls(FileCalls* calls);
};

}  // namespace kindwater
