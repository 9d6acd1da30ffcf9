/*
 * Registers the "check" subcommand, which runs the content checks, optionally adds the bundle
 * checks to the same problem list, and prints the result. The exit code becomes 1 when that list
 * is not empty; notes are printed but do not count.
 */
#include <iostream>
#include <memory>
#include <string>

#include "ToolCommands.h"
#include "app/tool/BundleChecker.h"
#include "app/tool/ContentChecker.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "src/res/ResConst.h"

namespace kindwater::tool {

void AddCheckCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("check", "check that the tables, terms, templates, scenes and bundles fit together");
    auto assets = std::make_shared<std::string>(kw::Application::resourcesPath());
    auto bundles = std::make_shared<std::string>();
    cmd->add_option("--assets", *assets, "the assets folder to check")->capture_default_str();
    cmd->add_option("--bundles", *bundles, "also check the built bundles in this folder against their manifest")
        ->type_name("DIR");
    cmd->callback([assets, bundles] {
        // Every problem is reported below, with its file and place; the game's own log lines
        // (the document reader's, say) would only repeat them.
        kw::Log::ClearSinks();
        // Kept as a named object because its notes are read after Run; the bundle checker below is
        // needed for one call only.
        ContentChecker checker(*assets);
        auto problems = checker.Run();
        // Appends to the content problems, so both checks share one count and one verdict. An
        // empty folder name means the option was not given.
        if (!bundles->empty()) BundleChecker(*bundles, ResConst::manifastName).Run(problems);
        for (const auto& note : checker.notes()) std::cout << "note: " << note << "\n";
        for (const auto& problem : problems) std::cout << problem.ToString() << "\n";
        const std::string what = *assets + (bundles->empty() ? "" : " and " + *bundles);
        if (problems.empty()) {
            std::cout << "content ok: " << what << "\n";
        } else {
            std::cout << problems.size() << " problem(s) in " << what << "\n";
            g_exitCode = 1;
        }
    });
}

}  // namespace kindwater::tool
