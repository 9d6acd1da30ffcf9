/*
 * Keeps one process-wide list of key handlers and offers a pressed key to them until one returns
 * true. The id returned on adding is what removes a handler later.
 */
#include "engine/core/Keyboard.h"

#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
struct Entry {
    int id;
    Keyboard::Handler handler;
};
struct State {
    std::vector<Entry> handlers;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Keyboard::AddKeyDownHandler(Handler handler) {
    // Clear() leaves the counter alone, so an id from before it does not match a handler added
    // afterwards.
    const int id = S().nextId++;
    S().handlers.push_back({id, std::move(handler)});
    return id;
}

void Keyboard::RemoveHandler(int id) {
    auto& h = S().handlers;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->id == id) {
            h.erase(it);
            return;
        }
}

void Keyboard::Clear() { S().handlers.clear(); }

bool Keyboard::Press(Key key) {
    // A handler may add or remove handlers: walk a copy.
    const std::vector<Entry> handlers = S().handlers;
    // A handler removed during this press may still be called from the copy; one added waits for
    // the next press.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->handler && it->handler(key)) return true;
    if (key == Key::Escape) {
        Log::Info("Escape pressed with nothing to close; quitting");
        Application::Quit();
        return true;
    }
    return false;
}

}  // namespace kw
