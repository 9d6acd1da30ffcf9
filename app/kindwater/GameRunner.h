#pragma once
#include "app/kindwater/GameOptions.h"

namespace kindwater::app {

// Sets the engine up from the options, boots the first scene and runs frames until the game
// quits or the frame or time limit is reached. Returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace kindwater::app
