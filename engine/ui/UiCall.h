#pragma once
// A call that an interface control makes when used: a method by name on a target entity, with an
// argument written as text in data and read as whatever the method takes (int, float, bool or
// string). With no component named, every component of the target with that method is called.
#include <string>

#include "engine/core/Arg.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Refs.h"

namespace zop {

class World;

struct UiCall {
  EntityRef target;
  std::string component;  ///< "" : every component that has the method
  std::string method;
  std::string arg;        ///< "" with a control's value: the value is passed instead

  bool empty() const { return method.empty(); }
  /// Makes the call; `value` stands in for an empty `arg` (sliders, toggles, input fields).
  /// Returns how many components took it; problems are logged.
  int invoke(World& world, const Arg* value = nullptr) const;
};

/// Reads text as an argument for a method taking `kind`; false when it does not read as one.
bool argFromText(const std::string& text, ArgKind kind, Arg& out);

/// In data: {"target": {"entity": id}, "component": "Panel", "method": "Show", "arg": "1"}.
template <>
struct FieldTraits<UiCall> {
  static const char* name() { return "call"; }
  static ValueSetter<UiCall> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const UiCall& c);
};

}  // namespace zop
