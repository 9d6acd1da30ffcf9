#pragma once
#include <memory>
#include <string>
#include <vector>

#include "src/core/IAspect.h"

namespace kindwater {

// Keyed aspects. The typed operations live on Container; these are their type-erased cores.
class IContainer {
public:
    virtual ~IContainer() = default;
    virtual std::shared_ptr<IAspect> AddAspectRaw(std::shared_ptr<IAspect> aspect, const std::string& key) = 0;
    virtual std::shared_ptr<IAspect> GetAspectRaw(const std::string& key) const = 0;
    virtual bool RemoveAspectRaw(const std::string& key) = 0;
    virtual const std::vector<std::shared_ptr<IAspect>>& Aspects() const = 0;
};

}  // namespace kindwater
