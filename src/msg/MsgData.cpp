#include "src/msg/MsgData.h"

#include "engine/core/Log.h"

namespace kindwater {

MsgData* MsgData::Obtain() {
    if (m_msgQueue.empty()) return new MsgData();
    MsgData* record = m_msgQueue.front().release();
    m_msgQueue.pop_front();
    record->m_pooled = false;
    return record;
}

void MsgData::Release() {
    if (m_pooled) {
        // Pooling it twice would hand one record to two senders at once.
        kw::Log::Error("MsgData released twice; a record goes back to the pool once, after its delivery");
        return;
    }
    if (m_delivering > 0) return;  // the outermost delivery gives it back
    msg1.clear();
    data.Reset();
    arg1 = arg2 = arg3 = 0;
    boolArg = boolArg2 = false;
    m_pooled = true;
    m_msgQueue.emplace_back(this);
}

}  // namespace kindwater
