#pragma once
#include <string>

#include "engine/core/Component.h"

namespace kindwater {

// Added to every object a SceneObjectPool makes: the template path it was made from, which is
// also the key of its sub-pool.
class PoolData : public kw::Component {
public:
    std::string key;

    // Whether the object waits in a pool now; a second give-back must not store it twice.
    bool idle = false;
};

}  // namespace kindwater
