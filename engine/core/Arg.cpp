/*
 * Moves call arguments between JSON and the Arg variant, and from one parameter kind to another.
 * Conversions that can fail leave `out` untouched when they return false.
 */
#include "engine/core/Arg.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace zop {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
  }
  return "?";
}

bool argFromJson(const nlohmann::json& j, Arg& out) {
  if (j.is_null()) out = std::monostate{};
  else if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer()) {
    auto v = wholeIn(j, INT32_MIN, INT32_MAX);
    if (!v) return false;
    out = static_cast<int>(*v);
  } else if (j.is_number_float()) {
    auto v = floatIn(j);
    if (!v) return false;
    out = *v;
  }
  else if (j.is_string()) out = j.get<std::string>();
  else return false;
  return true;
}

nlohmann::json argToJson(const Arg& a) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return nullptr;
        else return v;
      },
      a);
}

bool coerceArg(const Arg& in, ArgKind want, Arg& out) {
  // kindOf casts the variant's index, so ArgKind must list its kinds in the same order as Arg's
  // alternatives.
  ArgKind have = kindOf(in);
  if (have == want) { out = in; return true; }
  if (want == ArgKind::Float && have == ArgKind::Int) { out = static_cast<float>(std::get<int>(in)); return true; }
  if (want == ArgKind::Int && have == ArgKind::Float) {
    float f = std::get<float>(in);
    // Casting NaN or an out-of-range float to int is undefined. The upper bound is 2^31 with >=
    // because a float cannot hold 2147483647 exactly. In range, the cast drops the fraction: 2.9
    // gives 2 and -2.9 gives -2.
    if (!std::isfinite(f) || f < -2147483648.0f || f >= 2147483648.0f) return false;
    out = static_cast<int>(f);
    return true;
  }
  return false;
}

}  // namespace zop
