#pragma once
#include "engine/data/FieldTraits.h"
#include "engine/ui/AssetSlot.h"

namespace kw {

template <class T>
struct IsFieldTemplate<AssetSlot<T>> : std::true_type {};

// Written as its asset path, like an AssetRef.
template <class T>
struct FieldTraits<AssetSlot<T>> {
    static bool Read(AssetSlot<T>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out.SetPath({});
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected an asset path or null");
        out.SetPath(j.get<std::string>());
        return true;
    }
    static void Copy(const AssetSlot<T>& in, AssetSlot<T>& out, CloneContext&) { out = in; }
};

}  // namespace kw
