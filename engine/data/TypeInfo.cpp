/*
 * Moves field values between instances, JSON and copies by walking one flattened field list per
 * type. Fields() rebuilds that list when the registry's generation has changed, and the read, copy
 * and write paths all go through it. Each entry remembers its declaring type, since a handle must
 * be adjusted to that type before the field can use it.
 */
#include "engine/data/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"

namespace kw {

// A type counts as its own base; a null other gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        if (t == other) return true;
    return false;
}

void TypeInfo::Flatten() const {
    m_flat.clear();
    m_flatIndex.clear();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->m_base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->m_own) {
            // A derived type may rebind a base's field name: the derived binding wins.
            if (auto found = m_flatIndex.find(f->name()); found != m_flatIndex.end()) {
                // The derived field takes the base's slot: base fields a, b and derived fields b,
                // c give a, b (derived), c.
                m_flat[found->second] = {f.get(), *it};
                continue;
            }
            m_flatIndex.emplace(f->name(), m_flat.size());
            m_flat.push_back({f.get(), *it});
        }
    // The initial generation is the largest uint64, so the first call to Fields() flattens even on
    // a new registry.
    m_flatGeneration = m_registry ? m_registry->generation() : 0;
}

const std::vector<BoundField>& TypeInfo::Fields() const {
    if (!m_registry || m_flatGeneration != m_registry->generation()) Flatten();
    return m_flat;
}

const BoundField* TypeInfo::FindField(std::string_view name) const {
    // Must come before the index lookup, because this call is what refreshes m_flatIndex.
    const auto& fields = Fields();
    auto it = m_flatIndex.find(name);
    return it == m_flatIndex.end() ? nullptr : &fields[it->second];
}

bool TypeInfo::ReadFields(void* handle, const nlohmann::json& object, ReadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    // All keys are checked before any field is set, so an unknown key leaves the object untouched.
    // A failure in the second loop leaves the earlier fields set.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool known = FindField(key) != nullptr;
        for (auto r : reserved) known = known || r == key;
        if (!known) {
            ReadContext::Scope scope(ctx, key);
            return ctx.Fail("unknown field '" + key + "' of " + m_name);
        }
    }
    // Registration order, base first: a setter may depend on what an earlier one set.
    for (const BoundField& f : Fields()) {
        auto it = object.find(f.field->name());
        if (it == object.end()) continue;
        ReadContext::Scope scope(ctx, f.field->name());
        if (!f.field->Read(f.owner->Adjust(handle), *it, ctx)) return false;
    }
    return true;
}

void TypeInfo::CopyFields(const void* source, void* target, CloneContext& ctx) const {
    // Fields come grouped by declaring type: adjust the pointers once per group.
    const TypeInfo* owner = nullptr;
    const void* src = nullptr;
    void* dst = nullptr;
    for (const BoundField& f : Fields()) {
        // A rebound field splits its base's group, giving owners such as base, derived, base, so
        // the pointers are recomputed at each change of owner.
        if (f.owner != owner) {
            owner = f.owner;
            src = owner->Adjust(source);
            dst = owner->Adjust(target);
        }
        f.field->Copy(src, dst, ctx);
    }
}

nlohmann::json TypeInfo::WriteFields(const void* handle, const WriteContext& ctx) const {
    auto out = nlohmann::json::object();
    for (const BoundField& f : Fields()) {
        nlohmann::json value;
        // A field whose Write returns false is left out of the object.
        if (f.field->Write(f.owner->Adjust(handle), value, ctx)) out[f.field->name()] = std::move(value);
    }
    return out;
}

const std::string* EnumInfo::NameOf(int64_t value) const {
    // When two names share a value, the one registered first is returned.
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// out is left unchanged when the name is unknown.
bool EnumInfo::ValueOf(std::string_view name, int64_t& out) const {
    for (auto& [n, v] : values)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace kw
