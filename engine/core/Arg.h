#pragma once
// The one argument of a call by name: a message, a scheduled call, a button in scene data.
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace zop {

using Arg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

inline ArgKind kindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }
const char* argKindName(ArgKind k);

/// Converts a JSON scalar (null, int, float, bool, string) to an Arg; false when it is none of them.
bool argFromJson(const nlohmann::json& j, Arg& out);
nlohmann::json argToJson(const Arg& a);

/// Converts `in` to the parameter kind `want` (numbers convert between int and float);
/// false when they cannot meet.
bool coerceArg(const Arg& in, ArgKind want, Arg& out);

}  // namespace zop
