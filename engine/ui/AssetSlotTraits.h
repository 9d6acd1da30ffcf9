#pragma once
#include "engine/data/FieldTraits.h"
#include "engine/ui/AssetSlot.h"

namespace kw {

template <class T>
struct IsFieldTemplate<AssetSlot<T>> : std::true_type {};

// Written as its asset path, like an AssetRef.
template <class T>
struct FieldTraits<AssetSlot<T>> : AssetPathFieldTraits<AssetSlot<T>> {};

}  // namespace kw
