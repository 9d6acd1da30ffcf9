#pragma once
#include <functional>
#include <string>
#include <typeindex>

namespace kw {

class Object;

// Turns an asset path into a loaded asset. The asset layer installs the function; until then
// (and in tests that install none) every asset reference reads as empty.
class AssetResolver {
public:
    using Function = std::function<Object*(const std::string& path, std::type_index type)>;
    static void Set(Function function);
    static bool IsSet();
    static Object* Resolve(const std::string& path, std::type_index type);
};

}  // namespace kw
