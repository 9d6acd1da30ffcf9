#include <iostream>

#include "app/kindwater/CommandLine.h"
#include "app/kindwater/GameOptions.h"
#include "app/kindwater/GameRunner.h"

int main(int argc, char** argv) {
    kindwater::app::GameOptions options;
    if (auto code = kindwater::app::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    if (auto code = kindwater::app::PrepareDataDir(options, std::cerr)) return *code;
    return kindwater::app::RunGame(options);
}
