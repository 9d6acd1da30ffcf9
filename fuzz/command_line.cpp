// The game's command line: the input split at NUL bytes into arguments. Every outcome is a
// run, 0 (help, version) or 2 (a bad flag or value).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/kindwater/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    std::vector<std::string> args{"kindwater"};
    std::string_view rest = kindwater::fuzz::Text(data, size);
    while (!rest.empty() && args.size() < 64) {
        const std::size_t nul = rest.find('\0');
        args.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
    }
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    kindwater::app::GameOptions options;
    std::ostringstream out, err;
    const auto code = kindwater::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    if (code && *code != 0 && *code != 2) std::abort();
    if (code && *code == 2 && err.str().empty()) std::abort();
    if (!code && options.seconds && !(*options.seconds > 0)) std::abort();
    return 0;
}
