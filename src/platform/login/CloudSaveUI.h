#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The cloud-save window: when the cloud copy was made, where the cloud lives, and the two
// ways across: upload this save, or download the cloud's and play on with it.
class CloudSaveUI : public UIBase {
public:
    kw::Ref<kw::Text> Time;
    kw::Ref<kw::Button> DownloadBtn;
    kw::Ref<kw::Button> UploadBtn;
    kw::Ref<kw::Button> CloseBtn;
    kw::Ref<kw::Text> DownloadText;
    kw::Ref<kw::Text> UploadText;
    // The cloud location as a folder or address, typed in and shown without credentials.
    kw::Ref<kw::InputField> Location;
    kw::Ref<kw::Text> LocationHint;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    kw::Button* BackgroundButton() override { return CloseBtn.Get(); }

    // Year, month and day on the first line, hour and minute on the second, no leading zeros.
    void SetCloudTime(const kw::DateTime& date);
    // Asks the cloud for the record and shows its time, or that there is none.
    void UpdateCloud();
    // UpdateCloud as a step routine: it ends when the answer is shown.
    kw::Routine CloudLoad();

    void OnUpload();
    void OnDownload();
    // The location typed in: kept in the preferences and used from now on, or the reason shown.
    void CommitLocation(const std::string& text);

private:
    void ShowNoRecord();
    void ShowLocation();
    bool m_busy = false;
};

}  // namespace kindwater
