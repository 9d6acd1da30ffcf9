#include <iostream>
#include <memory>
#include <string>

#include "ToolCommands.h"
#include "engine/core/Application.h"
#include "app/tool/ContentChecker.h"

namespace kindwater::tool {

void AddCheckCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("check", "check that the tables, terms and assets fit together");
    auto assets = std::make_shared<std::string>(kw::Application::resourcesPath());
    cmd->add_option("--assets", *assets, "the assets folder to check")->capture_default_str();
    cmd->callback([assets] {
        ContentChecker checker(*assets);
        const auto problems = checker.Run();
        for (const auto& note : checker.notes()) std::cout << "note: " << note << "\n";
        for (const auto& problem : problems) std::cout << problem.ToString() << "\n";
        if (problems.empty()) {
            std::cout << "content ok: " << *assets << "\n";
        } else {
            std::cout << problems.size() << " problem(s) in " << *assets << "\n";
            g_exitCode = 1;
        }
    });
}

}  // namespace kindwater::tool
