#pragma once
#include <functional>

#include "engine/core/Application.h"

namespace kindwater {

// The game's name, window title and version, and where its shipped data is: handed to the
// engine (Application::SetIdentity) first thing in each executable's main.
kw::AppIdentity GameIdentity();

struct GameSetupOptions {
    bool loadFromBundles = false;
    bool china = false;  // --china: a mainland-China build
};

// Registers every component type of the game with the engine's registry, installs the scene
// loader and the term table. False when the game cannot run (the log says why).
bool SetUpGame(const GameSetupOptions& options);

// Runs frame, one frame of the game each call, until start-up has finished
// (GameBase::IsReady), at most maxFrames times. False when it has not finished by then.
bool RunUntilReady(const std::function<void()>& frame, int maxFrames = 600);

// Enters play once start-up has finished, as the start button does (Battle::StartBattle, or
// the anti-addiction check in a mainland-China build);
// pastTutorial clears the first-play flag first. False, with nothing done, while start-up
// is still running; true once the game is entered or cannot be (logged).
bool StartWhenReady(bool pastTutorial = false);

// Called once when the process is about to end (window closed or signal).
void ShutDownGame(bool bySignal);

// Whether the scene's root should load from bundles: --bundles overrides the scene's flag.
bool BundlesRequested();
// Whether the root should run the mainland-China start-up: --china overrides the settings.
bool ChinaRequested();

}  // namespace kindwater
