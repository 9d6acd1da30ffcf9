#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The common dialogs that templates can name: confirmation, tip, count picker, waiting, debug.
void RegisterDialogTypes(kw::Registry& registry);

}  // namespace kindwater
