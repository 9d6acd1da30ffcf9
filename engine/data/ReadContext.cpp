/*
 * Tracks the position inside a document while it is read, keeps the first error and holds object
 * references back until the tree is complete. Nested Scopes grow and shrink one shared pointer
 * string, which Fail and DeferRef copy.
 */
#include "engine/data/ReadContext.h"

namespace kw {

ReadContext::ReadContext(Registry& registry, std::string file)
    : m_registry(&registry), m_file(std::move(file)) {}

bool ReadContext::Fail(std::string_view message) {
    if (m_failed) return false;
    m_failed = true;
    m_error = m_file + ": " + (m_pointer.empty() ? std::string("/") : m_pointer) + ": " + std::string(message);
    return false;
}

ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key) : m_ctx(ctx), m_length(ctx.m_pointer.size()) {
    // JSON pointer escaping: "~" is "~0", "/" is "~1".
    ctx.m_pointer += '/';
    // At pointer "/x", the key "a/b~" gives "/x/a~1b~0".
    for (char c : key) {
        if (c == '~') ctx.m_pointer += "~0";
        else if (c == '/') ctx.m_pointer += "~1";
        else ctx.m_pointer += c;
    }
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index) : m_ctx(ctx), m_length(ctx.m_pointer.size()) {
    ctx.m_pointer += '/';
    ctx.m_pointer += std::to_string(index);
}

// Cutting back to the saved length is enough because scopes end in the reverse order of their
// creation.
ReadContext::Scope::~Scope() { m_ctx.m_pointer.resize(m_length); }

void ReadContext::DeferRef(void* slot, std::string path, RefSetter setter) {
    m_refs.push_back({slot, std::move(path), m_pointer, setter});
}

bool ReadContext::ResolveRefs(const std::function<GameObject*(std::string_view path)>& find) {
    for (auto& ref : m_refs) {
        GameObject* target = find(ref.path);
        std::string why;
        if (!target) why = "no object at path '" + ref.path + "' in this document";
        else if (!ref.setter(ref.slot, target, why)) why = "object at path '" + ref.path + "' " + why;
        if (!why.empty()) {
            // The scopes of the read have ended, so the saved pointer is put back to make the
            // error name the reference's own place.
            m_pointer = ref.pointer;
            return Fail(why);
        }
    }
    m_refs.clear();
    return true;
}

}  // namespace kw
