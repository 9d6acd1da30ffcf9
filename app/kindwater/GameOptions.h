#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kindwater::app {

struct GameOptions {
    std::string dataDir;
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::string scene = "Start";
    std::optional<uint32_t> seed;
    std::string logLevel = "info";
    bool bundles = false;
    bool china = false;  // the mainland-China start-up: real-name check before play
    bool startBattle = false;
    bool autoplay = false;  // a built-in player presses and drags through the game
    bool debug = false;     // F12 opens the tester's window
    bool fast = false;      // headless frames follow each other without waiting for real time
    std::string cloud;   // where cloud copies live: a folder or a WebDAV URL (--cloud)
    std::string screenshot;              // PNG of one frame, when set
    std::optional<double> screenshotAt;  // game time of that frame; the last frame when unset
};

}  // namespace kindwater::app
