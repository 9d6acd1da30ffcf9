#pragma once
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/core/Manager.h"
#include "src/msg/MsgData.h"
#include "src/msg/MsgHandler.h"
#include "src/msg/eInfoType.h"

namespace kindwater {

// Named messages delivered at once, in the sender's call, to the observers of that name.
// A list that is being delivered is never changed: registering or unregistering from inside a
// handler works on a copy and takes effect from the next message.
class MsgManager : public Manager<MsgManager> {
public:
    using HandlerList = std::vector<MsgHandler>;

    // Registers the handler under the name, once.
    void AddObserver(const std::string& name, MsgHandler handler);
    // Unregisters it; the last handler of the list takes its place.
    void RemoveObserver(const std::string& name, const MsgHandler& handler);

    // Delivers the record (from MsgData::Obtain) to every observer in order, then releases it.
    void SendMessage(const std::string& name, MsgData* data);

    // Each obtains a pooled record, fills the fields named and delivers it; the other fields
    // keep what the pooled record holds. The bool overloads take a real bool only, so a text
    // argument never lands in a flag.
    void SendMessage(const std::string& name);
    void SendMessage(const std::string& name, int32_t arg1, const std::string& data, int32_t arg2);
    template <std::same_as<bool> B>
    void SendMessage(const std::string& name, B boolean, int32_t arg1) {
        MsgData* d = MsgData::Obtain();
        d->boolArg = boolean;
        d->arg1 = arg1;
        SendMessage(name, d);
    }
    void SendMessage(const std::string& name, int32_t arg, eInfoType type);
    void SendMessage(const std::string& name, int32_t arg, kw::Object* obj, eInfoType type);
    void SendMessage(const std::string& name, int32_t arg, int32_t arg2, eInfoType type);
    void SendMessage(const std::string& name, int32_t arg, const std::string& msg1, eInfoType type);
    void SendMessage(const std::string& name, int32_t arg, int32_t arg2, int32_t arg3, eInfoType type);
    template <std::same_as<bool> B>
    void SendMessage(const std::string& name, B boolean, kw::Vec3 vec3, eInfoType type) {
        MsgData* d = MsgData::Obtain();
        d->boolArg = boolean;
        d->vec3 = vec3;
        d->type = type;
        SendMessage(name, d);
    }
    template <std::same_as<bool> B>
    void SendMessage(const std::string& name, B arg, eInfoType type) {
        MsgData* d = MsgData::Obtain();
        d->boolArg = arg;
        d->type = type;
        SendMessage(name, d);
    }
    void SendMessage(const std::string& name, const std::string& arg, eInfoType type);
    void SendMessage(const std::string& name, const std::string& msg1, kw::Object* data, eInfoType type);
    void SendMessage(const std::string& name, const std::string& msg1, int32_t arg, eInfoType type);
    void SendMessage(const std::string& name, kw::Object* data, eInfoType type);
    void SendMessage(const std::string& name, float float1, eInfoType type);
    void SendMessage(const std::string& name, int32_t arg1, float float1, eInfoType type);

    // The observers of each name, in delivery order. Lists stay even when empty.
    std::map<std::string, std::shared_ptr<HandlerList>> m_table;
    // The lists whose delivery is under way, with how deep (a handler may send the same name).
    std::map<const HandlerList*, int> m_invoking;

private:
    // The name's list, made if missing, copied first when it is being delivered.
    HandlerList& Writable(const std::string& name);
};

}  // namespace kindwater
