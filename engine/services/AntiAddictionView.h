#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kw {

class Button;
class InputField;
class Text;

// The anti-addiction kit's own windows, drawn above every window of the game: the real-name
// window (name, identity number, a line for what is wrong, confirm and close), and the stop
// window shown when a minor's hour has ended, which only lets the player close the game.
class AntiAddictionView : public Component {
public:
    static constexpr int SortingOrder = 30100;

    Ref<InputField> NameInput;
    Ref<InputField> IdInput;
    Ref<Text> Fault;
    Ref<Button> ConfirmBtn;
    Ref<Button> CloseBtn;
    Ref<Button> QuitBtn;

    static AntiAddictionView* BuildRealName();
    static AntiAddictionView* BuildStop();

    // What the confirm button does: hands the typed name and number to the kit and shows what
    // is wrong with them, if anything.
    void Confirm();
};

}  // namespace kw
