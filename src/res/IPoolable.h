#pragma once

namespace kindwater {

// A component that resets itself when a pool hands its object out or takes it back.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Taken from a pool, fresh or reused.
    virtual void OnSpawn() = 0;
    // Given back, also when the pool then destroys the object.
    virtual void OnRecycle() = 0;
};

}  // namespace kindwater
