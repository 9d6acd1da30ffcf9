#pragma once

namespace kindwater {

class IContainer;

// A pluggable part of a manager, held by a container.
class IAspect {
public:
    virtual ~IAspect() = default;
    virtual IContainer* Container() const = 0;
    virtual void SetContainer(IContainer* container) = 0;
};

}  // namespace kindwater
