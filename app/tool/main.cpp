/*
 * Assembles the subcommands into one command line, runs the chosen one and returns the exit code
 * it left behind.
 */
#include <iostream>

#include "ToolCommands.h"
#include "engine/core/Application.h"
#include "src/GameSetup.h"

namespace kindwater::tool {
int g_exitCode = 0;
}

int main(int argc, char** argv) {
    // First: the subcommands' defaults are the game's folders.
    kw::Application::SetIdentity(kindwater::GameIdentity());
    CLI::App app{"kindwater-tool: builds asset bundles, checks the game's content, inspects saves, formats templates, moves saves to and from the cloud"};
    app.require_subcommand(1);
    kindwater::tool::AddBundleCommand(app);
    kindwater::tool::AddCheckCommand(app);
    kindwater::tool::AddSaveCommand(app);
    kindwater::tool::AddFmtCommand(app);
    kindwater::tool::AddCloudCommand(app);
    try {
        // Parsing also runs the chosen subcommand's callback, so the work is finished when this
        // returns.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here too; exit prints the text and returns 0 for it.
        return app.exit(e);
    }
    return kindwater::tool::g_exitCode;
}
