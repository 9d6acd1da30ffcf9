/*
 * Sets the application's identity, reads the flags, prepares the data folder and runs the game,
 * whose result becomes the exit code.
 */
#include <iostream>

#include "app/kindwater/CommandLine.h"
#include "app/kindwater/GameOptions.h"
#include "app/kindwater/GameRunner.h"
#include "engine/core/Application.h"
#include "src/GameSetup.h"

int main(int argc, char** argv) {
    kw::Application::SetIdentity(kindwater::GameIdentity());
    kindwater::app::GameOptions options;
    // The test asks whether a code is present, not its value: --help yields 0 and still leaves
    // here.
    if (auto code = kindwater::app::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    if (auto code = kindwater::app::PrepareDataDir(options, std::cerr)) return *code;
    return kindwater::app::RunGame(options);
}
