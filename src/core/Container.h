#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/core/IContainer.h"
#include "engine/data/Registry.h"

namespace kindwater {

// Holds aspects by key, in the order they were added. An empty key means T's name (Registry::NameOf).
class Container : public IContainer {
public:
    template <class T>
    std::shared_ptr<T> AddAspect(const std::string& key = "") {
        return AddAspect<T>(std::make_shared<T>(), key);
    }

    template <class T>
    std::shared_ptr<T> AddAspect(std::shared_ptr<T> aspect, const std::string& key = "") {
        auto added = AddAspectRaw(aspect, key.empty() ? kw::Registry::Instance().NameOf<T>() : key);
        return added ? aspect : nullptr;
    }

    // Empty when the key is absent; an aspect of another type under the key is an error.
    template <class T>
    std::shared_ptr<T> GetAspect(const std::string& key = "") const {
        const std::string& k = key.empty() ? kw::Registry::Instance().NameOf<T>() : key;
        auto found = GetAspectRaw(k);
        if (!found) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(found);
        if (!typed) kw::Log::Error("Aspect '", k, "' is not a ", kw::Registry::Instance().NameOf<T>());
        return typed;
    }

    template <class T>
    bool RemoveAspect(const std::string& key = "") {
        return RemoveAspectRaw(key.empty() ? kw::Registry::Instance().NameOf<T>() : key);
    }

    std::shared_ptr<IAspect> AddAspectRaw(std::shared_ptr<IAspect> aspect, const std::string& key) override;
    std::shared_ptr<IAspect> GetAspectRaw(const std::string& key) const override;
    bool RemoveAspectRaw(const std::string& key) override;
    const std::vector<std::shared_ptr<IAspect>>& Aspects() const override { return aspectList; }

private:
    std::map<std::string, std::shared_ptr<IAspect>> aspects;
    std::vector<std::shared_ptr<IAspect>> aspectList;
};

// Container-wide passes: each calls the hook of every aspect that has it, in insertion order.
void OnStart(IContainer& container);
void OnLogin(IContainer& container);
void OnDestroy(IContainer& container);

}  // namespace kindwater
