#pragma once

namespace kw {

class Registry;

// The UI's components, values and enums, so templates and scenes can hold them.
void RegisterUiTypes(Registry& registry);

}  // namespace kw
