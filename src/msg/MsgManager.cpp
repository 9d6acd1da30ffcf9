/*
 * Delivers named messages synchronously to registered handlers. The table maps each name to a
 * shared list; a delivery marks its list in m_invoking, and Writable copies a marked list before
 * any change, so a running loop never sees its vector change. The short SendMessage forms fill a
 * pooled record and pass it to the form that takes a record, which also ends its use. Neither the
 * table nor the pool is locked, so calls must come from one thread.
 */
#include "src/msg/MsgManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace kindwater {

// A list under delivery is replaced in the table by a copy while its delivery goes on over the old
// one. The copy is not marked, so a further change from the same handler edits it in place.
MsgManager::HandlerList& MsgManager::Writable(const std::string& name) {
    auto& slot = m_table[name];
    if (!slot) slot = std::make_shared<HandlerList>();
    else if (m_invoking.count(slot.get())) slot = std::make_shared<HandlerList>(*slot);
    return *slot;
}

void MsgManager::AddObserver(const std::string& name, MsgHandler handler) {
    if (!handler.Alive()) {
        kw::Log::Error("AddObserver of \"", name, "\": the handler has no live object or method to call");
        return;
    }
    // Duplicates are looked for before Writable, so registering twice neither copies the list nor
    // alters its order.
    if (auto it = m_table.find(name); it != m_table.end() && it->second) {
        const HandlerList& list = *it->second;
        if (std::find(list.begin(), list.end(), handler) != list.end()) return;
    }
    HandlerList& list = Writable(name);
    // Observers destroyed without unregistering would otherwise pile up; the list written
    // here is never the one being delivered.
    std::erase_if(list, [](const MsgHandler& h) { return !h.Alive(); });
    list.push_back(std::move(handler));
}

void MsgManager::RemoveObserver(const std::string& name, const MsgHandler& handler) {
    auto it = m_table.find(name);
    if (it == m_table.end() || !it->second) return;
    if (std::find(it->second->begin(), it->second->end(), handler) == it->second->end()) return;
    HandlerList& list = Writable(name);
    // Searched again because Writable may have returned a copy, to which an iterator into the old
    // list does not belong. Removing B from A, B, C, D leaves A, D, C, so the delivery order can
    // change.
    auto pos = std::find(list.begin(), list.end(), handler);
    *pos = std::move(list.back());
    list.pop_back();
}

// Takes over the record: every path that has one ends in Release, so the sender must not use it
// after the call. An observer may forward the record it is handling, since Release does nothing
// while a delivery is still counted.
void MsgManager::SendMessage(const std::string& name, MsgData* data) {
    if (!data) {
        kw::Log::Error("SendMessage of \"", name, "\" has no record; take one with MsgData::Obtain()");
        return;
    }
    if (name.empty()) {
        kw::Log::Error("A notification name is required");
        data->Release();
        return;
    }
    auto it = m_table.find(name);
    if (it == m_table.end() || !it->second) {
        data->Release();
        return;
    }
    // Holding the list keeps it alive if a handler makes the name point at a copy.
    const std::shared_ptr<HandlerList> list = it->second;
    // Undoes both counts on leaving the scope, also when a handler throws. If an observer forwards
    // the record, m_delivering goes 1, 2, 1, 0, and only the last step releases it.
    struct Delivery {
        MsgManager& bus;
        const HandlerList* list;
        MsgData* data;
        Delivery(MsgManager& b, const HandlerList* l, MsgData* d) : bus(b), list(l), data(d) {
            ++bus.m_invoking[list];
            ++data->m_delivering;
        }
        ~Delivery() {
            // The entry goes at zero, so that later changes edit the list in place and a new list
            // at the same address is not taken for one under delivery.
            if (auto i = bus.m_invoking.find(list); i != bus.m_invoking.end() && --i->second <= 0)
                bus.m_invoking.erase(i);
            if (--data->m_delivering == 0) data->Release();
        }
    } delivery(*this, list.get(), data);
    for (size_t i = 0; i < list->size(); ++i) {
        // A handler unregistered during this delivery is still in this list and still called; one
        // whose observer was destroyed is skipped by the call itself.
        const MsgHandler handler = (*list)[i];
        handler(*data);
    }
}

void MsgManager::SendMessage(const std::string& name) { SendMessage(name, MsgData::Obtain()); }

void MsgManager::SendMessage(const std::string& name, int32_t arg1, const std::string& data, int32_t arg2) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg1;
    d->msg1 = data;
    d->arg2 = arg2;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, int32_t arg, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg;
    d->type = type;
    SendMessage(name, d);
}

// The record holds obj weakly; observers read it with DataAs, which gives nullptr for an empty
// reference or another type.
void MsgManager::SendMessage(const std::string& name, int32_t arg, kw::Object* obj, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg;
    d->data = obj;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, int32_t arg, int32_t arg2, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg;
    d->arg2 = arg2;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, int32_t arg, const std::string& msg1, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg;
    d->msg1 = msg1;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, int32_t arg, int32_t arg2, int32_t arg3, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg;
    d->arg2 = arg2;
    d->arg3 = arg3;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, const std::string& arg, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->msg1 = arg;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, const std::string& msg1, kw::Object* data, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->msg1 = msg1;
    d->data = data;
    d->type = type;
    SendMessage(name, d);
}

// Fills the same fields as the form that takes the number first, so observers cannot tell the two
// apart.
void MsgManager::SendMessage(const std::string& name, const std::string& msg1, int32_t arg, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->msg1 = msg1;
    d->arg1 = arg;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, kw::Object* data, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->data = data;
    d->type = type;
    SendMessage(name, d);
}

// Pass a real float such as 0.5f: a plain 0.5 is a double, which converts equally well to int32_t,
// and the call would be ambiguous.
void MsgManager::SendMessage(const std::string& name, float float1, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->float1 = float1;
    d->type = type;
    SendMessage(name, d);
}

void MsgManager::SendMessage(const std::string& name, int32_t arg1, float float1, eInfoType type) {
    MsgData* d = MsgData::Obtain();
    d->arg1 = arg1;
    d->float1 = float1;
    d->type = type;
    SendMessage(name, d);
}

}  // namespace kindwater
