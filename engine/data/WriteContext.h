#pragma once
#include <functional>
#include <string>

namespace kw {

class GameObject;

// State of one document being written back out: how a referenced object is named. Without a
// namer, references write as "<object>" (enough to tell a reference from none).
class WriteContext {
public:
    using Namer = std::function<std::string(const GameObject* target)>;
    WriteContext() = default;
    explicit WriteContext(Namer namer) : m_namer(std::move(namer)) {}

    std::string NameOf(const GameObject* target) const { return m_namer ? m_namer(target) : std::string("<object>"); }

private:
    Namer m_namer;
};

}  // namespace kw
