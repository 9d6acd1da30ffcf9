#pragma once
#include "src/core/SingletonRegistry.h"

namespace kindwater {

// A plain object made on first use and kept for the whole run; at exit the singletons are
// destroyed in reverse order of creation.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (!instance) {
            instance = new T();
            SingletonRegistry::Created(&Destroy);
        }
        return instance;
    }
    // Tests start from a fresh instance; the game never calls it.
    static void ResetInstance() {
        SingletonRegistry::Forget(&Destroy);
        Destroy();
    }
    static bool HasInstance() { return instance != nullptr; }

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static void Destroy() {
        T* gone = instance;
        instance = nullptr;
        delete gone;
    }
    static inline T* instance = nullptr;
};

}  // namespace kindwater
