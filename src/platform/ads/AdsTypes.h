#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The advert components that scenes and templates can name.
void RegisterAdsTypes(kw::Registry& registry);

}  // namespace kindwater
