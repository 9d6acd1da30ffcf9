/*
 * Keeps a table from type name to factory, which lets a controller's behaviours be made from their
 * names alone.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace kw {
namespace {
std::map<std::string, StateMachineBehaviour::Factory>& Factories() {
    // Built on first use, so Register also works from another file's static initializers.
    static std::map<std::string, StateMachineBehaviour::Factory> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& typeName, Factory factory) {
    Factories()[typeName] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace kw
