#pragma once
#include <ostream>
#include <string>

namespace kindwater::tool {

// `kindwater-tool cloud`: the player's cloud-save record from the command line, through the
// same record service the game uses. One record per player: an upload replaces the earlier one.
class CloudTool {
public:
    struct Args {
        std::string dataDir;  // the game's data directory; empty: the game's own
        std::string cloud;    // a folder or WebDAV URL; empty: "Cloud.Location" of DIR's preferences
        bool restore = false; // download: make the record the save, keeping the old one dated
    };

    // Each prints what it did to out, failures to err, and returns the exit code (0 success).
    static int List(const Args& args, std::ostream& out, std::ostream& err);
    static int Upload(const Args& args, std::ostream& out, std::ostream& err);
    static int Download(const Args& args, std::ostream& out, std::ostream& err);

    // The record the game and the tool create.
    static constexpr const char* RecordName = "tarvok";
    static constexpr const char* RecordSummary = "skelvin:tarvok";
};

}  // namespace kindwater::tool
