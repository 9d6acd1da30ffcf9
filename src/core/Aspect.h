/*
 * Stores the container as a plain pointer without owning it; null until SetContainer is called.
 */
#pragma once
#include "src/core/IAspect.h"

namespace kindwater {

class Aspect : public IAspect {
public:
    IContainer* Container() const override { return m_container; }
    void SetContainer(IContainer* container) override { m_container = container; }

private:
    IContainer* m_container = nullptr;
};

}  // namespace kindwater
