#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kw {

class GameObject;
class Registry;
class Transform;

// A loaded template: a detached prototype tree that is never live, copied by Instantiate.
class Template final : public Object {
public:
    // Reads the document at an asset path ("System/UI/MainUI") through DocumentSource;
    // nullptr (with one logged error) when it is missing or malformed.
    static std::unique_ptr<Template> Load(const std::string& assetPath);
    static std::unique_ptr<Template> Load(const std::string& assetPath, Registry& registry);
    // From JSON text; file names the document in messages.
    static std::unique_ptr<Template> FromText(std::string_view json, const std::string& file);
    static std::unique_ptr<Template> FromText(std::string_view json, const std::string& file, Registry& registry);

    ~Template() override;

    const std::string& GetName() const override { return m_path; }
    const std::string& path() const { return m_path; }
    // The prototype: read it, never make it live.
    GameObject* prototype() const;
    // A live copy named "<name>(Clone)"; see kw::Instantiate.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    Template(std::string path, GameObject* prototype, Registry& registry);

    std::string m_path;
    Ref<GameObject> m_prototype;
    Registry* m_registry;
};

}  // namespace kw
