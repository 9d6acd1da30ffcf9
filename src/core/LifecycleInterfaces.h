/*
 * Independent callback interfaces: a class implements whichever it needs, and the virtual
 * destructors let it be deleted through any of them.
 */
#pragma once

namespace kindwater {

class IStart {
public:
    virtual ~IStart() = default;
    virtual void OnStart() = 0;
};

class ILogin {
public:
    virtual ~ILogin() = default;
    virtual void OnLogin() = 0;
};

class IDestroy {
public:
    virtual ~IDestroy() = default;
    virtual void OnDestroy() = 0;
};

class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void OnUpdate(float deltaTime) = 0;
};

// The two steps and their order come as one contract: an implementer must define all three.
class IUpdateLogic {
public:
    virtual ~IUpdateLogic() = default;
    virtual void OnUpdateLogic(float deltaTime) = 0;
    virtual void OnLateUpdateLogic() = 0;
    virtual int LogicOrder() const = 0;
};

class ILoader {
public:
    virtual ~ILoader() = default;
    virtual void OnLoad() = 0;
    virtual int LoadOrder() const = 0;
};

}  // namespace kindwater
