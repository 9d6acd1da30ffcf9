/*
 * Gathers the files named or found by its arguments into one list, formats each in turn, and
 * either rewrites it or, under --check, reports it. The list is two vectors of equal length, the
 * paths and whether the user named each one, and that flag decides if a file is first tested for
 * being a template or scene. A file that cannot be read or formatted is reported and the loop goes
 * on, so one run covers the whole list. The exit code is settled once, after the last file.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "app/tool/DocumentFormatter.h"
#include "engine/data/Registry.h"
#include "src/GameTypes.h"

namespace kindwater::tool {

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, because the callback compares them with the
// formatter's output for equality. An empty file still counts as read: inserting no characters
// sets the fail bit of s, and only in is tested.
bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = std::move(s).str();
    return !in.bad();
}

// Through a temporary file beside it, so a failed write never leaves half a template.
bool WriteFile(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".fmt-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // One test covers the open, the write and the flush, since a stream that failed earlier
        // stays failed. The block around it closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

// The files to format: named files as they are, folders walked for the templates and scenes
// in them (other JSON there, such as settings, is passed over).
bool Collect(const std::vector<std::string>& args, std::vector<fs::path>& files, std::vector<bool>& named) {
    bool ok = true;
    for (const std::string& arg : args) {
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> found;
            for (auto it = fs::recursive_directory_iterator(arg, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
            // Directory iteration has no specified order; sorting makes the messages come out the
            // same way on each run.
            std::sort(found.begin(), found.end());
            for (auto& f : found) {
                files.push_back(f);
                // Pushed together with the path, here and below: the callback reads both vectors
                // with one index.
                named.push_back(false);
            }
        } else if (fs::is_regular_file(arg, ec)) {
            files.emplace_back(arg);
            named.push_back(true);
        } else {
            std::cerr << arg << ": no such file or folder\n";
            // The remaining arguments are still collected and formatted; the false only turns the
            // exit code to 1 at the end.
            ok = false;
        }
    }
    return ok;
}

}  // namespace

void AddFmtCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("fmt", "write templates and scenes in their canonical form");
    // The parser fills these in after this function has returned, so they live on the heap and the
    // callback's copies keep them alive.
    auto paths = std::make_shared<std::vector<std::string>>();
    auto check = std::make_shared<bool>(false);
    cmd->add_flag("--check", *check, "change nothing; fail naming every file that is not in canonical form");
    cmd->add_option("FILES", *paths, "template and scene files, or folders to search for them")->required();
    cmd->callback([paths, check] {
        kw::Registry& registry = kw::Registry::Instance();
        RegisterAllTypes(registry);
        DocumentFormatter formatter(registry);

        std::vector<fs::path> files;
        std::vector<bool> named;
        bool ok = Collect(*paths, files, named);
        int unformatted = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string name = files[i].string();
            std::string text;
            if (!ReadFile(files[i], text)) {
                std::cerr << name << ": cannot be read\n";
                ok = false;
                continue;
            }
            // JSON that a folder walk turned up is passed over silently if it does not parse or is
            // no document. A named file skips this test, so whatever Format has against it is
            // shown as an error.
            if (!named[i]) {
                const auto doc = nlohmann::json::parse(text, nullptr, false);
                if (doc.is_discarded() || !DocumentFormatter::IsDocument(doc)) continue;
            }
            const auto result = formatter.Format(text, name);
            if (!result.ok) {
                std::cerr << result.error << "\n";
                ok = false;
                continue;
            }
            // A file already in canonical form is not written at all, so its modification time
            // stays as it was.
            if (result.text == text) continue;
            if (*check) {
                std::cout << name << ": not in canonical form; run kindwater-tool fmt " << name << "\n";
                ++unformatted;
            } else if (WriteFile(files[i], result.text)) {
                std::cout << "formatted " << name << "\n";
            } else {
                std::cerr << name << ": cannot be written\n";
                ok = false;
            }
        }
        if (!ok || unformatted > 0) g_exitCode = 1;
    });
}

}  // namespace kindwater::tool
