#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/kindwater/GameOptions.h"
#include "app/kindwater/GameRunner.h"

int main(int argc, char** argv) {
    kindwater::app::GameOptions opts;
    CLI::App cli{"Kindwater: gather merit by setting living creatures free"};
    cli.set_version_flag("--version", std::string("kindwater ") + KINDWATER_VERSION);
    cli.add_option("--data-dir", opts.dataDir, "Keep saves, logs and preferences under DIR")->type_name("DIR");
    cli.add_flag("--headless", opts.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_option("--frames", opts.frames, "Stop after N frames")->check(CLI::PositiveNumber)->type_name("N");
    cli.add_option("--seconds", opts.seconds, "Stop after S seconds of game time")
        ->check(CLI::PositiveNumber)
        ->type_name("S");
    cli.add_option("--scene", opts.scene, "First scene")->capture_default_str()->type_name("NAME");
    cli.add_option("--seed", opts.seed, "Seed the shared random generator")->type_name("N");
    cli.add_option("--log-level", opts.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}))
        ->capture_default_str();
    cli.add_flag("--bundles", opts.bundles, "Load assets from the asset bundles instead of the folder");
    cli.add_flag("--start-battle", opts.startBattle, "Press start as soon as start-up is ready");
    cli.add_flag("--autoplay", opts.autoplay, "Play by itself through the game's own pointer events");
    cli.add_flag("--fast", opts.fast, "Headless only: run frames back to back instead of in real time");
    cli.add_option("--screenshot", opts.screenshot, "Save a PNG of one frame (the last, or --screenshot-at)")
        ->type_name("FILE");
    cli.add_option("--screenshot-at", opts.screenshotAt, "Game time in seconds of the --screenshot frame")
        ->check(CLI::NonNegativeNumber)
        ->type_name("SECONDS");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (opts.screenshotAt && opts.screenshot.empty()) {
        std::cerr << "--screenshot-at needs --screenshot FILE\n";
        return 2;
    }
    return kindwater::app::RunGame(opts);
}
