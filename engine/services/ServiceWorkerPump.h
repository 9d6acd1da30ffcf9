#pragma once
#include "engine/core/Component.h"

namespace kw {

// Runs the cloud services' answers on the main thread, once a frame. It lives on an object of
// its own that survives scene loads; an engine reset takes it and the waiting answers away.
class ServiceWorkerPump : public Component {
public:
    void Update() override;
};

}  // namespace kw
