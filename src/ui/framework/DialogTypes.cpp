/*
 * Binds five dialog components to string names in the registry it is handed, each with UIBase as
 * its base and its fields given as pairs of a name and a member pointer. It keeps no state of its
 * own and creates no dialog; everything it does lands in that registry.
 */
#include "src/ui/framework/DialogTypes.h"

#include "engine/data/Registry.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/CommonTipUI.h"
#include "src/ui/framework/CountSelectUI.h"
#include "src/ui/framework/DebugUI.h"
#include "src/ui/framework/WaitingUI.h"

namespace kindwater {

void RegisterDialogTypes(kw::Registry& r) {
    // The compiler checks each member pointer but not the string beside it. Renaming a member
    // therefore breaks the build here, while a changed or misspelt string still compiles and
    // merely registers another name.
    r.Component<CommonConfirmUI>("CommonConfirmUI", kw::Base<UIBase>{})
        .Field("contentTxt", &CommonConfirmUI::contentTxt)
        .Field("okBtn", &CommonConfirmUI::okBtn)
        .Field("cancelBtn", &CommonConfirmUI::cancelBtn);
    r.Component<CommonTipUI>("CommonTipUI", kw::Base<UIBase>{})
        .Field("Title", &CommonTipUI::Title)
        .Field("confirm", &CommonTipUI::confirm);
    r.Component<CountSelectUI>("CountSelectUI", kw::Base<UIBase>{})
        .Field("Icon", &CountSelectUI::Icon)
        .Field("Name", &CountSelectUI::Name)
        .Field("Type", &CountSelectUI::Type)
        .Field("SureBtn", &CountSelectUI::SureBtn)
        .Field("ReduceBtn", &CountSelectUI::ReduceBtn)
        .Field("AddBtn", &CountSelectUI::AddBtn)
        .Field("CloseBtn", &CountSelectUI::CloseBtn)
        .Field("slider", &CountSelectUI::slider)
        .Field("CountText", &CountSelectUI::CountText);
    r.Component<WaitingUI>("WaitingUI", kw::Base<UIBase>{}).Field("MaxTime", &WaitingUI::MaxTime);
    r.Component<DebugUI>("DebugUI", kw::Base<UIBase>{})
        .Field("BgBtn", &DebugUI::BgBtn)
        .Field("AddItem", &DebugUI::AddItem)
        .Field("AddBuff", &DebugUI::AddBuff)
        .Field("AddPower", &DebugUI::AddPower)
        .Field("AddMerit", &DebugUI::AddMerit)
        .Field("Input", &DebugUI::Input)
        .Field("Num", &DebugUI::Num);
}

}  // namespace kindwater
