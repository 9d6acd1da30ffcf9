#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace kindwater {

class MsgData;

// An observer of the bus: one method of one object (or a free function). Two handlers are
// equal when they call the same method on the same object, so an observer can build a new
// handler to unregister. An observer that is an engine object (a component) is held weakly:
// once it is destroyed the handler is skipped, never called.
class MsgHandler {
public:
    MsgHandler() = default;

    template <class O, class C>
        requires std::is_base_of_v<C, O>
    MsgHandler(O* observer, void (C::*method)(MsgData&))
        : m_target(std::make_shared<Member<C>>(static_cast<C*>(observer), method, LifeOf(observer))) {}

    explicit MsgHandler(void (*function)(MsgData&)) : m_target(std::make_shared<Free>(function)) {}

    bool operator==(const MsgHandler& other) const {
        return m_target == other.m_target || (m_target && other.m_target && m_target->Same(*other.m_target));
    }
    // False when there is nothing to call, or its observer has been destroyed.
    bool Alive() const { return m_target && m_target->Alive(); }
    void operator()(MsgData& data) const {
        if (Alive()) m_target->Call(data);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual bool Same(const Target& other) const = 0;
        virtual bool Alive() const = 0;
        virtual void Call(MsgData& data) const = 0;
    };

    template <class C>
    struct Member final : Target {
        using Method = void (C::*)(MsgData&);
        Member(C* o, Method m, kw::Ref<kw::Object> l) : object(o), method(m), life(l), weak(l.WasSet()) {}
        bool Same(const Target& other) const override {
            auto* o = dynamic_cast<const Member*>(&other);
            return o && o->object == object && o->method == method && o->life == life;
        }
        bool Alive() const override { return object && method && (!weak || life.Get()); }
        void Call(MsgData& data) const override { (object->*method)(data); }

        C* object;
        Method method;
        kw::Ref<kw::Object> life;
        bool weak;
    };

    struct Free final : Target {
        explicit Free(void (*f)(MsgData&)) : function(f) {}
        bool Same(const Target& other) const override {
            auto* o = dynamic_cast<const Free*>(&other);
            return o && o->function == function;
        }
        bool Alive() const override { return function != nullptr; }
        void Call(MsgData& data) const override { function(data); }

        void (*function)(MsgData&);
    };

    template <class O>
    static kw::Ref<kw::Object> LifeOf(O* observer) {
        if constexpr (std::is_base_of_v<kw::Object, O>) return kw::Ref<kw::Object>(static_cast<kw::Object*>(observer));
        else return {};
    }

    std::shared_ptr<const Target> m_target;
};

}  // namespace kindwater
