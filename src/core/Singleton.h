#pragma once
#include <memory>

namespace kindwater {

// A plain object made on first use and kept for the whole run.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (!instance) instance.reset(new T());
        return instance.get();
    }
    // Tests start from a fresh instance; the game never calls it.
    static void ResetInstance() { instance.reset(); }
    static bool HasInstance() { return static_cast<bool>(instance); }

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    friend struct std::default_delete<T>;
    static inline std::unique_ptr<T> instance;
};

}  // namespace kindwater
