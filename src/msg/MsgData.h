#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/msg/eInfoType.h"

namespace kindwater {

// The payload of one message, taken from a shared pool and given back when its delivery ends:
// an observer copies what it needs and never keeps the record.
class MsgData {
public:
    eInfoType type = eInfoType::normal;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    int32_t arg3 = 0;
    bool boolArg = false;
    bool boolArg2 = false;
    std::string msg1;
    std::string msg2;
    float float1 = 0;
    float float2 = 0;
    kw::Ref<kw::Object> data;  // weak: an object destroyed before delivery reads as empty
    kw::Vec3 vec3;

    // The record at the head of the pool, or a new empty one. Hand it to SendMessage or
    // Release it.
    static MsgData* Obtain();

    // Clears msg1, data and the integer and bool arguments and puts the record at the tail of
    // the pool; type, msg2, float1, float2 and vec3 keep their values. A record that is already
    // free, or still being delivered, is left alone.
    void Release();

    // The object argument as a T, or nullptr when it is something else or gone.
    template <class T>
    T* DataAs() const {
        return dynamic_cast<T*>(data.Get());
    }

    // The free records, unbounded.
    static size_t PoolCount() { return m_msgQueue.size(); }

    MsgData(const MsgData&) = delete;
    MsgData& operator=(const MsgData&) = delete;

private:
    friend class MsgManager;
    MsgData() = default;

    bool m_pooled = false;
    int m_delivering = 0;  // nested deliveries of this record (an observer may forward it)

    static inline std::deque<std::unique_ptr<MsgData>> m_msgQueue;
};

}  // namespace kindwater
