#pragma once
#include <memory>

#include "src/core/Container.h"
#include "src/core/Manager.h"

namespace kindwater {

// Holds the game's one container of aspects (the pop-up notices among them).
class PlayerManager : public Manager<PlayerManager> {
public:
    kw::Routine Init(kw::Component* host) override;
    Container* container() const { return m_container.get(); }

private:
    std::unique_ptr<Container> m_container;
};

}  // namespace kindwater
