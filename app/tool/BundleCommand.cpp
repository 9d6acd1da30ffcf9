#include "ToolCommands.h"

namespace kindwater::tool {

void AddBundleCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("bundle", "not built yet");
    cmd->callback([] { g_exitCode = 2; });
}

}  // namespace kindwater::tool
