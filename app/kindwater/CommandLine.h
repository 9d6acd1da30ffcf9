#pragma once
#include <optional>
#include <ostream>

#include "app/kindwater/GameOptions.h"

namespace kindwater::app {

// Reads the game's flags into options. Answers nothing when the game should run, or the exit
// code to leave with: 0 after --help or --version, 2 after a bad flag or value, whose message
// (naming the flag) went to err.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& options, std::ostream& out,
                                    std::ostream& err);

// Makes the --data-dir folder when it is missing. A path that is not a folder, or cannot be
// made, is exit code 2 with a message on err; one the game cannot write to is still played
// (each failed save is reported).
std::optional<int> PrepareDataDir(const GameOptions& options, std::ostream& err);

}  // namespace kindwater::app
