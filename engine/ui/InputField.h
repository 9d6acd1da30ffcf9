#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace kw {

class Graphic;
class Text;

// A single- or multi-line text the player types into. A press selects it (it takes the
// keyboard through TextInput); Enter on a single line, Escape, or selecting something else
// ends the edit and reports onEndEdit.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType : uint8_t { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    enum class LineType : uint8_t { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // characters, not bytes; 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    EventListeners<const std::string&> onValueChanged;
    EventListeners<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cut to the character limit; reports a change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return m_focused; }
    // In characters from the start.
    int caretPosition() const { return m_caret; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void OnTextInput(const TextInput::Event& event) override;

private:
    void Assign(std::u32string chars, bool notify);
    void Insert(const std::u32string& typed);
    bool Accepts(char32_t c, size_t at, const std::u32string& chars) const;
    void ShowText();
    void HookKeys();
    void UnhookKeys();

    std::u32string m_chars;
    std::string m_text;
    std::string m_textAtActivation;
    int m_caret = 0;
    bool m_focused = false;
    int m_keyHook = 0;
};

}  // namespace kw
