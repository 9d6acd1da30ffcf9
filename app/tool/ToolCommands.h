#pragma once
#include <CLI/CLI.hpp>

// Each subcommand of kindwater-tool adds itself to the app; its callback sets the exit code.
namespace kindwater::tool {
extern int g_exitCode;
void AddBundleCommand(CLI::App& app);
void AddCheckCommand(CLI::App& app);
void AddSaveCommand(CLI::App& app);
void AddFmtCommand(CLI::App& app);
void AddCloudCommand(CLI::App& app);
}  // namespace kindwater::tool
