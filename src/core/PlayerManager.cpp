#include "src/core/PlayerManager.h"

namespace kindwater {

kw::Routine PlayerManager::Init(kw::Component* host) {
    m_container = std::make_unique<Container>();
    // The pop-up notice system joins here as the first aspect once it exists.
    OnStart(*m_container);
    co_await Manager<PlayerManager>::Init(host);
}

}  // namespace kindwater
