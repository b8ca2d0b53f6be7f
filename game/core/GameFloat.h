#pragma once
#include <nlohmann/json.hpp>

#include "game/core/FieldTable.h"

// A float32 as the JSON number that reads back to the same float, in its shortest form
// (0.1f is written 0.1, not 0.10000000149011612).
inline nlohmann::json FloatJson(float v) { return fields::FloatJson(v); }
