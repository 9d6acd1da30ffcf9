#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Keyboard input for text fields: the backend queues typed text (UTF-8) and editing keys;
// the event system hands them to the selected object in the input phase.
class TextInput {
public:
    enum class Key { Backspace, Delete, Enter, Escape, Left, Right, Home, End };
    struct Event {
        bool isKey = false;
        Key key = Key::Enter;
        std::string text;
    };

    static void Queue(std::string_view utf8);
    static void QueueKey(Key key);
    // Takes every queued event, oldest first.
    static std::vector<Event> Drain();
    static void Clear();

    // Whether a field is taking text, so the backend can turn its text input (IME) on and
    // off. Each focused field calls SetWanted(true) once and SetWanted(false) once.
    static bool Wanted();
    static void SetWanted(bool wanted);
};

// A selected object that takes keyboard text (an input field).
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const TextInput::Event& event) = 0;
};

}  // namespace kw
