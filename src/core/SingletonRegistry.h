#pragma once
#include <vector>

namespace kindwater {

// The singletons that exist, in order of creation. They are destroyed in reverse order when
// the process exits (or on DestroyAll), so a singleton may still reach every one made before it
// from its destructor, as PopInfoSystem reaches the message bus.
class SingletonRegistry {
public:
    using Destroy = void (*)();

    static void Created(Destroy destroy);
    // A singleton destroyed on its own (a test's reset) leaves the order.
    static void Forget(Destroy destroy);
    static void DestroyAll();

private:
    static std::vector<Destroy>& Live();
};

}  // namespace kindwater
