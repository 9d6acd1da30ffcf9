#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kindwater {

// Whole-file writes that survive a crash or power loss at any moment: the reader sees either
// the old file or the new one, never a torn mix.
class DurableFile {
public:
    // Writes path + ".tmp" in the same directory, flushes and fsyncs it, renames it over path
    // and fsyncs the directory. False (logged) on any failure; the old file is then untouched.
    static bool Write(const std::string& path, std::string_view contents);
    // The whole file, or empty when it cannot be opened or read.
    static std::optional<std::string> Read(const std::string& path);
    static bool Exists(const std::string& path);

    // Test seam: runs once the temporary file is complete and synced, just before the rename.
    // Returning false stops the write there, as if the process had died at that moment.
    using BeforeRename = std::function<bool(const std::string& tempPath)>;
    static void SetBeforeRenameHook(BeforeRename hook);
};

}  // namespace kindwater
