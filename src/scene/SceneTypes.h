#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The camera and input glue, the scene components, the effect handler and the MD5 component,
// as templates and scenes name them.
void RegisterSceneTypes(kw::Registry& r);

}  // namespace kindwater
