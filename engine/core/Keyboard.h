#pragma once
#include <cstdint>
#include <functional>

namespace kw {

enum class Key : uint8_t { Unknown, Escape, Enter, Space, Backspace, Tab, Left, Right, Up, Down, F11, F12, M };

// Key presses from the backend. Handlers run newest first; the first that returns true takes
// the key. An Escape nobody takes asks the application to quit, so a game with no window
// manager bound yet can still be closed from the keyboard.
class Keyboard {
public:
    using Handler = std::function<bool(Key)>;
    static int AddKeyDownHandler(Handler handler);
    static void RemoveHandler(int id);
    static void Clear();

    // Called by the backend for every key going down (repeats excluded). True when taken.
    static bool Press(Key key);
};

}  // namespace kw
