#pragma once

namespace kindwater {

struct GameSetupOptions {
    bool loadFromBundles = false;
};

// Registers every component type of the game with the engine's registry, installs the scene
// loader and the term table. False when the game cannot run (the log says why).
bool SetUpGame(const GameSetupOptions& options);

// Called once when the process is about to end (window closed or signal).
void ShutDownGame(bool bySignal);

// Whether the scene's root should load from bundles: --bundles overrides the scene's flag.
bool BundlesRequested();

}  // namespace kindwater
