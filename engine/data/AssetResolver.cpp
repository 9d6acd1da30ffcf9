/*
 * Forwards asset lookups to one installed function and gives null while there is none. Setting
 * another function replaces the first.
 */
#include "engine/data/AssetResolver.h"

namespace kw {

namespace {
AssetResolver::Function& Current() {
    static AssetResolver::Function f;
    return f;
}
}  // namespace

void AssetResolver::Set(Function function) { Current() = std::move(function); }

bool AssetResolver::IsSet() { return static_cast<bool>(Current()); }

Object* AssetResolver::Resolve(const std::string& path, std::type_index type) {
    auto& f = Current();
    return f ? f(path, type) : nullptr;
}

}  // namespace kw
