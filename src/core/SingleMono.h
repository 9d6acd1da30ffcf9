#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// A scene component whose live instance is reachable through Instance(). The base never sets
// it: each subclass stores itself when it is created, so the last one made wins.
template <class T>
class SingleMono : public kw::Component {
public:
    static T* Instance() { return s_instance.Get(); }
    static void SetInstance(T* value) { s_instance = value; }

private:
    static inline kw::Ref<T> s_instance;
};

}  // namespace kindwater
