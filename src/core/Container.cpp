/*
 * Keeps aspects twice, in a map for lookup by key and in a vector that holds insertion order;
 * adding and removing update both. The start, login and destroy passes walk a copy of the vector
 * and call the hook on those aspects that implement it.
 */
#include "src/core/Container.h"

#include <algorithm>

#include "src/core/LifecycleInterfaces.h"

namespace kindwater {

std::shared_ptr<IAspect> Container::AddAspectRaw(std::shared_ptr<IAspect> aspect, const std::string& key) {
    if (!aspect) return nullptr;
    if (aspects.count(key)) {
        kw::Log::Error("Aspect key '", key, "' is already taken; give the second aspect a key of its own");
        return nullptr;
    }
    aspects.emplace(key, aspect);
    aspect->SetContainer(this);
    aspectList.push_back(aspect);
    return aspect;
}

std::shared_ptr<IAspect> Container::GetAspectRaw(const std::string& key) const {
    auto it = aspects.find(key);
    return it == aspects.end() ? nullptr : it->second;
}

bool Container::RemoveAspectRaw(const std::string& key) {
    auto it = aspects.find(key);
    if (it == aspects.end()) return false;
    // Holds the aspect so that it outlives its removal from both collections.
    auto aspect = it->second;
    aspectList.erase(std::remove(aspectList.begin(), aspectList.end(), aspect), aspectList.end());
    aspects.erase(it);
    return true;
}

namespace {
template <class Hook, class Fn>
void EachWith(IContainer& container, Fn fn) {
    // A copy: a hook may add or remove aspects.
    auto list = container.Aspects();
    // An aspect removed by an earlier hook is still visited, since the copy holds it; one added
    // during the pass is not.
    for (auto& a : list)
        if (auto* h = dynamic_cast<Hook*>(a.get())) fn(*h);
}
}  // namespace

void OnStart(IContainer& c) { EachWith<IStart>(c, [](IStart& s) { s.OnStart(); }); }
void OnLogin(IContainer& c) { EachWith<ILogin>(c, [](ILogin& s) { s.OnLogin(); }); }
void OnDestroy(IContainer& c) { EachWith<IDestroy>(c, [](IDestroy& s) { s.OnDestroy(); }); }

}  // namespace kindwater
