#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class GameObject;
class Registry;

// State of one document being read: where in the JSON we are (as a JSON pointer), the first
// failure, and the references that wait until the whole tree exists.
class ReadContext {
public:
    ReadContext(Registry& registry, std::string file);

    Registry& registry() const { return *m_registry; }
    const std::string& file() const { return m_file; }

    // Records a failure at the current pointer and returns false. Only the first one is kept:
    // everything after it is a consequence.
    bool Fail(std::string_view message);
    bool failed() const { return m_failed; }
    // "<file>: <pointer>: <message>", ready for the log.
    const std::string& error() const { return m_error; }

    // Appends "/key" (or "/index") to the pointer for the scope's lifetime.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string_view key);
        Scope(ReadContext& ctx, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& m_ctx;
        size_t m_length;
    };
    const std::string& pointer() const { return m_pointer; }

    // Sets the reference at slot once the object at path is known; false (with why in error)
    // when the object does not fit the reference.
    using RefSetter = bool (*)(void* slot, GameObject* target, std::string& error);
    void DeferRef(void* slot, std::string path, RefSetter setter);
    // How many references wait to be resolved: a field whose read raised it holds one.
    size_t pendingRefs() const { return m_refs.size(); }
    // Resolves every deferred reference through find (path -> object, nullptr if none).
    bool ResolveRefs(const std::function<GameObject*(std::string_view path)>& find);

private:
    struct PendingRef {
        void* slot;
        std::string path;
        std::string pointer;
        RefSetter setter;
    };
    Registry* m_registry;
    std::string m_file;
    std::string m_pointer;
    std::string m_error;
    bool m_failed = false;
    std::vector<PendingRef> m_refs;
};

}  // namespace kw
