#include "src/core/SingletonRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace kindwater {

std::vector<SingletonRegistry::Destroy>& SingletonRegistry::Live() {
    // Never destroyed itself, so it is there for the exit handler whatever runs before it.
    static auto* live = new std::vector<Destroy>;
    return *live;
}

void SingletonRegistry::Created(Destroy destroy) {
    // Registered at the first creation: it runs before the destructors of every static made
    // earlier, which the singletons may use.
    static const bool atExit = std::atexit(&SingletonRegistry::DestroyAll) == 0;
    (void)atExit;
    Live().push_back(destroy);
}

void SingletonRegistry::Forget(Destroy destroy) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), destroy), live.end());
}

void SingletonRegistry::DestroyAll() {
    auto& live = Live();
    // A destructor may make or reset another singleton: take one at a time from the end.
    while (!live.empty()) {
        const Destroy destroy = live.back();
        live.pop_back();
        destroy();
    }
}

}  // namespace kindwater
