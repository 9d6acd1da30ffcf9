/*
 * Reads the process arguments into GameOptions and gets the data folder ready before the game
 * starts. ParseCommandLine works in two stages: CLI11 recognises the flags, storing switches,
 * scene and log level straight in the options and the other values as raw text, then that text is
 * checked and converted. The converting helpers throw BadValue, which a single handler turns into
 * a message and exit code 2. PrepareDataDir relies on the folder name the first function stored,
 * so it has to run second.
 */
#include "app/kindwater/CommandLine.h"

#include <CLI/CLI.hpp>

#include "engine/services/CloudLocation.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace kindwater::app {
namespace {
namespace fs = std::filesystem;

// A bad value: the flag, what was given and what the flag takes.
struct BadValue {
    std::string message;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Converts the whole of text to T or throws BadValue. The least argument is the smallest value
// accepted, and what ends the message by saying what to give instead. from_chars skips no leading
// blanks and takes no plus sign, and for the unsigned types used here it takes no minus either, so
// "-1" is reported as not a whole number.
template <class T>
T WholeNumber(const std::string& flag, const std::string& text, T least, const char* what) {
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    // Overflow is tested first because it has its own message: "4294967296" for a uint32_t is made
    // of digits only, and the user is told the limit 4294967295.
    if (error == std::errc::result_out_of_range)
        throw BadValue{flag + ": " + Quoted(text) + " is too large (at most " +
                       std::to_string(std::numeric_limits<T>::max()) + ")"};
    // from_chars stops quietly at the first character it cannot use. For "12x" it yields 12
    // without an error, and only stop != end reveals the leftover "x".
    if (error != std::errc() || stop != end || text.empty())
        throw BadValue{flag + ": " + Quoted(text) + " is not a whole number; give " + what};
    if (value < least)
        throw BadValue{flag + ": " + Quoted(text) + " is too small; give " + what};
    return value;
}

// Seconds of game time: finite, and above zero unless zero is allowed.
double Seconds(const std::string& flag, const std::string& text, bool zeroAllowed) {
    const char* what = zeroAllowed ? "a number of seconds, 0 or more" : "a number of seconds above 0";
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test. Exponents are
    // fine: "1e3" is 1000 seconds, while "1e999" sets the range error and ends here too.
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value))
        throw BadValue{flag + ": " + Quoted(text) + " is not a finite number; give " + what};
    if (value < 0 || (!zeroAllowed && value == 0)) throw BadValue{flag + ": " + Quoted(text) + " is out of range; give " + what};
    return value;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& o, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Kindwater: gather merit by setting living creatures free"};
    cli.set_version_flag("--version", std::string("kindwater ") + KINDWATER_VERSION);
    // Values are taken as text and read here, so each bad one gets a message naming its flag.
    std::optional<std::string> dataDir, frames, seconds, seed, screenshotAt, screenshot, cloud;
    // The optional stays empty when the flag is absent, which the second stage needs to tell "not
    // given" from "given as an empty string".
    cli.add_option("--data-dir", dataDir, "Keep saves, logs and preferences under DIR")->type_name("DIR");
    // Flags bound to a member of o are written during the parse itself, so o may already be partly
    // filled when the function answers with an exit code.
    cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_option("--frames", frames, "Stop after N frames (1 or more)")->type_name("N");
    cli.add_option("--seconds", seconds, "Stop after S seconds of game time (above 0)")->type_name("S");
    // capture_default_str shows the value o.scene holds at this moment in the help text, so the
    // default is written down only in GameOptions.
    cli.add_option("--scene", o.scene, "First scene")->capture_default_str()->type_name("NAME");
    cli.add_option("--seed", seed, "Seed the shared random generator (0 to 4294967295)")->type_name("N");
    // IsMember rejects other words inside cli.parse, so a wrong level comes out as a ParseError
    // rather than a BadValue.
    cli.add_option("--log-level", o.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}))
        ->capture_default_str();
    cli.add_flag("--bundles", o.bundles, "Load assets from the asset bundles instead of the folder");
    cli.add_flag("--china", o.china, "Run as the mainland-China build: the anti-addiction check before play");
    cli.add_flag("--start-battle", o.startBattle, "Press start as soon as start-up is ready");
    cli.add_flag("--autoplay", o.autoplay, "Play by itself through the game's own pointer events");
    cli.add_flag("--debug", o.debug, "Let F12 open the debug window (grants items, buffs, power, merit)");
    cli.add_option("--cloud", cloud,
                   "Keep the cloud save in DIR (a synced folder) or at a WebDAV URL; the password comes from "
                   "KINDWATER_CLOUD_PASSWORD or the preferences")
        ->type_name("DIR|URL");
    cli.add_flag("--fast", o.fast, "Headless only: run frames back to back instead of in real time");
    cli.add_option("--screenshot", screenshot, "Save a PNG of one frame (the last, or --screenshot-at)")
        ->type_name("FILE");
    cli.add_option("--screenshot-at", screenshotAt, "Game time in seconds of the --screenshot frame (0 or more)")
        ->type_name("SECONDS");
    // CLI11 reports help and version by throwing, and both types derive from ParseError. Their
    // handlers must stay above the general one, or --help would print an error and leave with 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "kindwater: " << e.what() << "\nRun with --help for the flags.\n";
        return 2;
    }
    try {
        if (dataDir) {
            // In GameOptions an empty dataDir means that no folder was chosen, so an empty value
            // has to be refused here instead of passing as an absent flag.
            if (dataDir->empty()) throw BadValue{"--data-dir: the folder name is empty; give a folder, or leave the flag out"};
            o.dataDir = *dataDir;
        }
        if (frames) o.frames = WholeNumber<uint64_t>("--frames", *frames, 1, "a count of frames, 1 or more");
        if (seconds) o.seconds = Seconds("--seconds", *seconds, false);
        if (seed) o.seed = WholeNumber<uint32_t>("--seed", *seed, 0, "a number from 0 to 4294967295");
        if (cloud) {
            // Parse serves only as a check here, with why receiving the reason for a refusal. The
            // options keep the text as typed, and RunGame resolves it later.
            std::string why;
            if (cloud->empty()) throw BadValue{"--cloud: the location is empty; give a folder or an http(s) URL"};
            if (!kw::CloudLocation::Parse(*cloud, &why))
                // Not echoed: an address may carry a password.
                throw BadValue{"--cloud: the location cannot be used: " + why};
            o.cloud = *cloud;
        }
        if (screenshot) {
            if (screenshot->empty()) throw BadValue{"--screenshot: the file name is empty"};
            o.screenshot = *screenshot;
        }
        // Comes after the --screenshot block because it reads o.screenshot. The order of the two
        // flags on the command line therefore does not matter.
        if (screenshotAt) {
            o.screenshotAt = Seconds("--screenshot-at", *screenshotAt, true);
            if (o.screenshot.empty()) throw BadValue{"--screenshot-at: needs --screenshot FILE"};
        }
    } catch (const BadValue& bad) {
        err << "kindwater: " << bad.message << "\nRun with --help for the flags.\n";
        return 2;
    }
    return std::nullopt;
}

std::optional<int> PrepareDataDir(const GameOptions& o, std::ostream& err) {
    if (o.dataDir.empty()) return std::nullopt;
    std::error_code ec;
    // The error_code overload reports a missing path through ec instead of throwing, and the same
    // status then serves both tests below.
    const auto status = fs::status(o.dataDir, ec);
    std::string problem;
    if (fs::exists(status) && !fs::is_directory(status)) {
        problem = Quoted(o.dataDir) + " is not a folder";
    } else if (!fs::exists(status)) {
        // Missing parent folders are made as well. Success clears the "not found" that the status
        // call left in ec, so the test below sees only errors of this call.
        fs::create_directories(o.dataDir, ec);
        if (ec || !fs::is_directory(o.dataDir)) problem = "cannot make the folder " + Quoted(o.dataDir) + ": " + ec.message();
    }
    if (problem.empty()) return std::nullopt;
    err << "kindwater: --data-dir: " << problem << "\nRun with --help for the flags.\n";
    return 2;
}

}  // namespace kindwater::app
