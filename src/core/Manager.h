#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/core/Singleton.h"

namespace kindwater {

// A singleton that the start-up sequence can bring up with a step routine run on a host.
template <class T>
class Manager : public Singleton<T> {
public:
    virtual void InitializeManager(kw::Component* /*host*/) {}
    // The base waits one frame and ends.
    virtual kw::Routine Init(kw::Component* /*host*/) { co_await kw::NextFrame(); }
};

}  // namespace kindwater
