#pragma once

namespace kw {

class Registry;

// The event system, the event trigger and the controls, so templates and scenes can hold
// them. Registers the UI's drawing types first, which the controls build on.
void RegisterUiControlTypes(Registry& registry);

}  // namespace kw
