/*
 * Stores type, field and enum registrations and answers lookups by name or C++ type. The builders
 * in the header call the Add functions, which raise the generation when a type or field changes;
 * TypeInfo compares that number to know when its flattened field list is stale. Entries sit behind
 * unique_ptr, so the raw pointers in the maps stay valid as the lists grow.
 */
#include "engine/data/Registry.h"

#include "engine/core/Log.h"
#include "engine/data/CoreTypes.h"

namespace kw {

Registry::Registry() = default;
Registry::~Registry() = default;

Registry& Registry::Instance() {
    // Never deleted, so it stays usable while other statics are destroyed. RegisterCoreTypes is
    // handed r because calling Instance() there would re-enter this initialisation.
    static Registry* registry = [] {
        auto* r = new Registry();
        RegisterCoreTypes(*r);
        return r;
    }();
    return *registry;
}

TypeInfo* Registry::AddType(std::string name, const std::type_info& type, TypeInfo::Kind kind, const TypeInfo* base,
                            std::unique_ptr<kw::Component> (*create)(), void* (*adjust)(void*)) {
    auto byName = m_byName.find(name);
    auto byType = m_byType.find(std::type_index(type));
    if (byName != m_byName.end() || byType != m_byType.end()) {
        // Only the same name, type and kind together count as a repeat. In a clash the null result
        // makes TypeBuilder skip the fields that follow.
        if (byName != m_byName.end() && byType != m_byType.end() && byName->second == byType->second &&
            byName->second->m_kind == kind) {
            // Registering again can attach a base that was missing the first time; a null base
            // leaves the known one in place.
            if (base) byName->second->m_base = base;
            ++m_generation;
            return byName->second;
        }
        Log::Error("Registry: '", name, "' (", DemangledName(type),
                   ") clashes with a type registered before under the same name or type; it is ignored");
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->m_name = std::move(name);
    info->m_type = std::type_index(type);
    info->m_kind = kind;
    info->m_base = base;
    info->m_registry = this;
    info->m_create = create;
    info->m_adjust = adjust;
    TypeInfo* raw = info.get();
    m_types.push_back(std::move(info));
    m_byName.emplace(raw->m_name, raw);
    m_byType.emplace(raw->m_type, raw);
    // Find caches misses too, so a type looked up before its registration would otherwise stay
    // unknown.
    m_fast.clear();
    ++m_generation;
    return raw;
}

EnumInfo* Registry::AddEnum(std::string name, const std::type_info& type) {
    // A repeated enum takes the new name but keeps its values.
    auto& slot = m_enums[std::type_index(type)];
    if (!slot) slot = std::make_unique<EnumInfo>();
    slot->name = std::move(name);
    return slot.get();
}

void Registry::AddField(TypeInfo* type, std::unique_ptr<FieldInfo> field) {
    for (auto& f : type->m_own)
        if (f->name() == field->name()) {
            // Replacing in place keeps the field's position in the read order. The old FieldInfo
            // dies here, so flattened lists that point at it must be rebuilt.
            f = std::move(field);
            ++m_generation;
            return;
        }
    type->m_own.push_back(std::move(field));
    ++m_generation;
}

void Registry::ReportMissingBase(const std::string& name, const std::type_info& base) {
    Log::Error("Registry: register the base ", DemangledName(base), " before '", name,
               "'; until then it inherits no fields");
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    // The address is only a shortcut: one type can have several type_info objects across shared
    // libraries, so a miss falls back to type_index.
    if (auto it = m_fast.find(&type); it != m_fast.end()) return it->second;
    auto it = m_byType.find(std::type_index(type));
    const TypeInfo* info = it == m_byType.end() ? nullptr : it->second;
    m_fast.emplace(&type, info);
    return info;
}

const std::string& Registry::NameOf(const std::type_info& type) const {
    if (const TypeInfo* info = Find(type)) return info->name();
    auto [it, added] = m_plainNames.try_emplace(std::type_index(type));
    if (added) {
        // "ns::Outer<ns::Arg>" -> "Outer<ns::Arg>": namespaces go, template arguments stay.
        std::string full = DemangledName(type);
        // In "ns::Outer<ns::Arg>" the '<' is at 9 and the last "::" before it at 2, so the name
        // starts at 4. Without a '<' the whole string is searched.
        const auto lt = full.find('<');
        const auto colon = full.rfind("::", lt);
        it->second = colon == std::string::npos ? std::move(full) : full.substr(colon + 2);
    }
    return it->second;
}

const EnumInfo* Registry::FindEnum(const std::type_info& type) const {
    auto it = m_enums.find(std::type_index(type));
    return it == m_enums.end() ? nullptr : it->second.get();
}

}  // namespace kw
