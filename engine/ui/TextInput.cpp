/*
 * Buffers typed text and editing keys in one shared queue, in arrival order, and counts the fields
 * that want text.
 */
#include "engine/ui/TextInput.h"

namespace kw {
namespace {
std::vector<TextInput::Event>& Pending() {
    static std::vector<TextInput::Event> q;
    return q;
}
}  // namespace

void TextInput::Queue(std::string_view utf8) {
    if (utf8.empty()) return;
    Event e;
    e.text = std::string(utf8);
    Pending().push_back(std::move(e));
}

void TextInput::QueueKey(Key key) {
    Event e;
    e.isKey = true;
    e.key = key;
    Pending().push_back(std::move(e));
}

std::vector<TextInput::Event> TextInput::Drain() {
    std::vector<TextInput::Event> out;
    // Swapping empties the queue first, so events queued while the caller handles these wait for
    // the next Drain.
    out.swap(Pending());
    return out;
}

void TextInput::Clear() { Pending().clear(); }

namespace {
int g_wanted = 0;
}

bool TextInput::Wanted() { return g_wanted > 0; }
// A count lets focus pass between fields in either order; it stops at 0.
void TextInput::SetWanted(bool wanted) { g_wanted = wanted ? g_wanted + 1 : (g_wanted > 0 ? g_wanted - 1 : 0); }

}  // namespace kw
