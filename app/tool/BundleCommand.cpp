/*
 * Registers the "bundle" subcommand, which turns the two folder options into builder options, runs
 * the build and prints its warnings, errors and bundle count.
 */
#include <iostream>
#include <memory>
#include <string>

#include "ToolCommands.h"
#include "app/tool/BundleBuilder.h"
#include "engine/core/Application.h"
#include "src/res/ResConst.h"

namespace kindwater::tool {

void AddBundleCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("bundle", "build one asset bundle per asset, and the manifest bundle");
    // Shared pointers, because the parser fills the strings and runs the callback after this
    // function has returned; the callback's copies keep them alive.
    auto assets = std::make_shared<std::string>(kw::Application::resourcesPath());
    auto out = std::make_shared<std::string>(ResConst::DataPath());
    cmd->add_option("--assets", *assets, "the assets folder to build from")->capture_default_str();
    cmd->add_option("--out", *out, "the folder the bundles go to (the game's bundle folder)")->capture_default_str();
    cmd->callback([assets, out] {
        kindwater::tool::BundleBuilder::Options options;
        options.sourceDir = *assets;
        options.outDir = *out;
        // The builder asks this function for each bundle's name, so names come from the same
        // ResConst rule as the manifest's name below.
        options.bundleName = [](const std::string& path) { return ResConst::BundleNameOfAsset(path); };
        options.manifestBundle = ResConst::manifastName;
        const auto report = kindwater::tool::BundleBuilder::Build(options);
        for (const auto& w : report.warnings) std::cout << "warning: " << w << "\n";
        for (const auto& e : report.errors) std::cerr << "error: " << e << "\n";
        std::cout << report.bundles.size() << " bundle(s) in " << *out << "\n";
        // Set only on failure, so a good build leaves the exit code as it was.
        if (!report.ok) g_exitCode = 1;
    });
}

}  // namespace kindwater::tool
