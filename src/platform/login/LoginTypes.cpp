/*
 * Binds the names that scene data uses to the login component classes, and ties derived adapters
 * and windows to their base class. The strings are part of the data format, so renaming one here
 * means changing the data that names it.
 */
#include "src/platform/login/LoginTypes.h"

#include "engine/data/Registry.h"
#include "src/platform/login/CloudButton.h"
#include "src/platform/login/CloudSaveUI.h"
#include "src/platform/login/CloudSaveWarningUI.h"
#include "src/platform/login/LoginAppleAbroad.h"
#include "src/platform/login/LoginHolder.h"
#include "src/platform/login/LoginTaptap.h"

namespace kindwater {

void RegisterLoginTypes(kw::Registry& r) {
    r.Component<LoginHolder>("LoginHolder");
    r.Component<LoginTaptap>("LoginTaptap", kw::Base<LoginHolder>{});
    r.Component<LoginAppleAbroad>("LoginAppleAbroad", kw::Base<LoginHolder>{});
    // The listed members are the references that data can fill in; m_busy is run-time state and
    // stays out.
    r.Component<CloudSaveUI>("CloudSaveUI", kw::Base<UIBase>{})
        .Field("Time", &CloudSaveUI::Time)
        .Field("DownloadBtn", &CloudSaveUI::DownloadBtn)
        .Field("UploadBtn", &CloudSaveUI::UploadBtn)
        .Field("CloseBtn", &CloudSaveUI::CloseBtn)
        .Field("DownloadText", &CloudSaveUI::DownloadText)
        .Field("UploadText", &CloudSaveUI::UploadText)
        .Field("Location", &CloudSaveUI::Location)
        .Field("LocationHint", &CloudSaveUI::LocationHint);
    r.Component<CloudSaveWarningUI>("CloudSaveWarningUI", kw::Base<UIBase>{});
    r.Component<CloudButton>("CloudButton");
}

}  // namespace kindwater
