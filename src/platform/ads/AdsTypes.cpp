/*
 * Registers the advert components and their fields with the registry under the names that scenes
 * and templates use.
 */
#include "src/platform/ads/AdsTypes.h"

#include "engine/data/Registry.h"
#include "src/platform/ads/AdsHolder.h"
#include "src/platform/ads/AdsUI.h"
#include "src/platform/ads/GoogleAds.h"
#include "src/platform/ads/RewardAds.h"
#include "src/platform/ads/UnionAds.h"

namespace kindwater {

void RegisterAdsTypes(kw::Registry& r) {
    r.Component<AdsHolder>("AdsHolder").Field("IsDebug", &AdsHolder::IsDebug);
    // The values set here are only the starting point: GoogleAds::Awake passes each one as the
    // fallback for the same key in Settings/Ads.json.
    r.Component<GoogleAds>("GoogleAds", kw::Base<AdsHolder>{})
        .Field("gp_appid", &GoogleAds::gp_appid)
        .Field("ios_appid", &GoogleAds::ios_appid)
        .Field("gp", &GoogleAds::gp)
        .Field("ios", &GoogleAds::ios)
        .Field("gp_test", &GoogleAds::gp_test)
        .Field("ios_test", &GoogleAds::ios_test);
    r.Component<UnionAds>("UnionAds", kw::Base<AdsHolder>{});
    r.Component<RewardAds>("RewardAds").Field("AdsHolder", &RewardAds::AdsHolder);
    // A button or text left unset is skipped when AdsUI wires its clicks and fills its texts.
    r.Component<AdsUI>("AdsUI", kw::Base<UIBase>{})
        .Field("BgBtn", &AdsUI::BgBtn)
        .Field("MeritBtn", &AdsUI::MeritBtn)
        .Field("PowerBtn", &AdsUI::PowerBtn)
        .Field("LimitMerit", &AdsUI::LimitMerit)
        .Field("LimitPower", &AdsUI::LimitPower);
}

}  // namespace kindwater
