/*
 * Edits a line or block of text held as code points, with a UTF-8 copy for callers and display.
 * Selection or a pointer press activates the field, which asks for text input and hooks the
 * editing keys; typed text and queued keys then arrive in OnTextInput. Changes to the text go
 * through Assign, which keeps both copies, the caret, the shown text and the change callback in
 * step. Deactivation undoes the hook and reports the final text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace kw {
namespace {
// Decodes UTF-8, dropping malformed bytes, overlong forms and surrogates: typed text comes
// from outside.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the string costs one byte,
        // and decoding resumes at the next.
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // Indexed by sequence length, this is the smallest code point that needs that many bytes.
        // The pair C0 80 decodes to 0, which is below 0x80, so it is rejected as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Skips only the lead byte, so a valid character after a broken sequence survives: C3
            // 41 still yields the letter A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The reverse of Decode: U+00E9 becomes C3 A9. The length reserved is a lower bound, as non-ASCII
// characters take more bytes.
std::string Encode(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

void InputField::SetText(const std::string& value) { Assign(Decode(value), true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Assign(Decode(value), false); }

// Cuts to the limit in code points before comparing, so text that differs only beyond the limit
// raises no change. Content rules aren't applied here; only Insert checks them. The callback comes
// last, when the field already holds and shows the new value.
void InputField::Assign(std::u32string chars, bool notify) {
    if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit))
        chars.resize(static_cast<size_t>(characterLimit));
    const bool changed = chars != m_chars;
    m_chars = std::move(chars);
    m_text = Encode(m_chars);
    m_caret = std::min(m_caret, static_cast<int>(m_chars.size()));
    if (!m_focused) m_caret = static_cast<int>(m_chars.size());
    ShowText();
    if (changed && notify) onValueChanged.Invoke(m_text);
}

// Insert passes the text built so far, so a second minus or decimal point within one paste is
// refused as well.
bool InputField::Accepts(char32_t c, size_t at, const std::u32string& chars) const {
    if (c == U'\n') return lineType == LineType::MultiLineNewline;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::IntegerNumber: return IsDigit(c) || (c == U'-' && at == 0 && chars.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        if (IsDigit(c)) return true;
        if (c == U'-') return at == 0 && chars.find(U'-') == std::u32string::npos;
        return c == U'.' && chars.find(U'.') == std::u32string::npos;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    }
    return false;
}

void InputField::Insert(const std::u32string& typed) {
    std::u32string chars = m_chars;
    size_t at = static_cast<size_t>(std::clamp(m_caret, 0, static_cast<int>(chars.size())));
    for (char32_t c : typed) {
        if (c == U'\r') c = U'\n';
        if (characterLimit > 0 && chars.size() >= static_cast<size_t>(characterLimit)) break;
        // A refused character is skipped and the rest goes on: typing "1a2" into an integer field
        // leaves "12". Reaching the limit, by contrast, stops the whole insertion.
        if (!Accepts(c, at, chars)) continue;
        chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at), c);
        ++at;
    }
    // The caret moves before Assign, which clamps it to the new length.
    m_caret = static_cast<int>(at);
    Assign(std::move(chars), true);
}

void InputField::OnTextInput(const TextInput::Event& event) {
    if (!m_focused || readOnly || !IsInteractable()) return;
    if (!event.isKey) {
        Insert(Decode(event.text));
        return;
    }
    const int n = static_cast<int>(m_chars.size());
    switch (event.key) {
    case TextInput::Key::Backspace:
        if (m_caret > 0) {
            std::u32string chars = m_chars;
            chars.erase(static_cast<size_t>(m_caret - 1), 1);
            --m_caret;
            Assign(std::move(chars), true);
        }
        break;
    case TextInput::Key::Delete:
        if (m_caret < n) {
            std::u32string chars = m_chars;
            chars.erase(static_cast<size_t>(m_caret), 1);
            Assign(std::move(chars), true);
        }
        break;
    case TextInput::Key::Enter:
        if (lineType == LineType::MultiLineNewline) {
            // On a single line Enter ends the edit. Clearing the selection does this through
            // OnDeselect; when the field isn't the selected object it must be ended directly.
            Insert(U"\n");
        } else if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
            es->SetSelectedGameObject(nullptr);
        } else {
            DeactivateInputField();
        }
        break;
    case TextInput::Key::Escape:
        // Escape gives up the edit: the text goes back to what it was when editing began.
        SetText(m_textAtActivation);
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
        else
            DeactivateInputField();
        break;
    case TextInput::Key::Left: m_caret = std::max(0, m_caret - 1); break;
    case TextInput::Key::Right: m_caret = std::min(n, m_caret + 1); break;
    case TextInput::Key::Home: m_caret = 0; break;
    case TextInput::Key::End: m_caret = n; break;
    }
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get())
        t->SetText(contentType == ContentType::Password ? std::string(m_chars.size(), '*') : m_text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(m_chars.empty());
}

// Does nothing when already focused, so a repeated call can't overwrite the text that Escape
// restores.
void InputField::ActivateInputField() {
    if (m_focused || !IsActive() || !IsInteractable()) return;
    m_focused = true;
    m_textAtActivation = m_text;
    m_caret = static_cast<int>(m_chars.size());
    TextInput::SetWanted(true);
    HookKeys();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the callback, so a handler of onEndEdit that ends the edit again returns at
    // once and the event isn't raised twice.
    m_focused = false;
    UnhookKeys();
    TextInput::SetWanted(false);
    onEndEdit.Invoke(m_text);
}

// While focused, the editing keys belong to the field (Escape ends the edit instead of
// reaching the application).
void InputField::HookKeys() {
    // Drops any earlier hook first, so that only one handler is registered for the field.
    UnhookKeys();
    // Captures a Ref and checks it on each key, as the handler may outlive the field or its focus.
    // Keys are queued, not applied here; the edit happens in OnTextInput. Returning true claims
    // the key.
    m_keyHook = Keyboard::AddKeyDownHandler([self = Ref<InputField>(this)](Key key) {
        InputField* f = self.Get();
        if (!f || !f->m_focused) return false;
        switch (key) {
        case Key::Backspace: TextInput::QueueKey(TextInput::Key::Backspace); return true;
        case Key::Enter: TextInput::QueueKey(TextInput::Key::Enter); return true;
        case Key::Escape: TextInput::QueueKey(TextInput::Key::Escape); return true;
        case Key::Left: TextInput::QueueKey(TextInput::Key::Left); return true;
        case Key::Right: TextInput::QueueKey(TextInput::Key::Right); return true;
        default: return false;
        }
    });
}

void InputField::UnhookKeys() {
    if (m_keyHook) Keyboard::RemoveHandler(m_keyHook);
    m_keyHook = 0;
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    // Deselecting may already end the edit through OnDeselect; the call after it covers a focused
    // field that wasn't selected and otherwise does nothing.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
    // Selecting the object activates the field through OnSelect; with no event system it is
    // activated directly.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    else ActivateInputField();
}

// Left empty because the press has already activated the field.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect(PointerEventData&) { DeactivateInputField(); }

}  // namespace kw
