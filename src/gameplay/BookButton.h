#pragma once

#include "engine/core/Component.h"

namespace kindwater {

// Put on a button, it opens the creature book: the book of the main window.
class BookButton : public kw::Component {
public:
    void Awake() override;

private:
    int m_listener = 0;
};

}  // namespace kindwater
