#pragma once
// A registered field's value as authored JSON, the inverse of readField: what a save writes
// and the debug dump shows. References are written by the caller, who knows how to name them.
#include <functional>

#include "engine/assets/json_value.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

// The JSON that names a reference's target (null for an empty reference).
using RefWriter = std::function<Json(const Trackable* target, const FieldType& type)>;

Json writeField(const void* address, const FieldType& type, const RefWriter& writeRef);

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
Json floatJson(float value);

}  // namespace tb
