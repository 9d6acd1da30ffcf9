/*
 * Registers the "cloud" command with its list, upload and download subcommands, each handing the
 * parsed arguments to the CloudTool function of that name and storing the result as the exit code.
 */
#include <iostream>
#include <memory>

#include "CloudTool.h"
#include "ToolCommands.h"

namespace kindwater::tool {

void AddCloudCommand(CLI::App& app) {
    // One argument set serves the three subcommands. It is shared because the callbacks run during
    // parsing, after this function has returned.
    auto args = std::make_shared<CloudTool::Args>();
    auto* cmd = app.add_subcommand("cloud", "lists, uploads and downloads the player's cloud-save record");
    // Exactly one subcommand must follow, so a bare "cloud" is a usage error and two in one call
    // are refused.
    cmd->require_subcommand(1);
    // Adds the options the subcommands have in common to each of them, so they are written after
    // the subcommand's name.
    auto common = [args](CLI::App* sub) {
        sub->add_option("--data-dir", args->dataDir, "the game's data directory (default: the game's own)");
        sub->add_option("--cloud", args->cloud,
                        "the cloud location: a synced folder or a WebDAV URL (default: the preferences' "
                        "Cloud.Location); the password comes from KINDWATER_CLOUD_PASSWORD or the preferences");
    };
    auto* list = cmd->add_subcommand("list", "shows the records in the cloud");
    common(list);
    list->callback([args] { g_exitCode = CloudTool::List(*args, std::cout, std::cerr); });

    auto* upload = cmd->add_subcommand("upload", "makes the data directory's save the one cloud record");
    common(upload);
    upload->callback([args] { g_exitCode = CloudTool::Upload(*args, std::cout, std::cerr); });

    auto* download = cmd->add_subcommand("download", "fetches the cloud record into Saves/cloud.dat");
    common(download);
    download->add_flag("--restore", args->restore,
                       "make the record the save, keeping the current save as a dated file beside it");
    download->callback([args] { g_exitCode = CloudTool::Download(*args, std::cout, std::cerr); });
}

}  // namespace kindwater::tool
