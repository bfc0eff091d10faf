#pragma once
// The data behind an animator (anim/<name>.json): parameters, states that play frame sequences,
// and transitions between them, e.g.
//   { "parameters": {"Walk": "bool", "Shot": "trigger", "speed": "float"},
//     "start": "idle",
//     "states": {"idle": {"frames": ["zop/idle0", "zop/idle1"], "fps": 4},
//                "shot": {"frames": ["zop/shot0"], "fps": 10, "loop": false,
//                         "events": [{"frame": 0, "call": "Fire"}]}},
//     "transitions": [{"from": "idle", "to": "walk", "when": {"Walk": true}},
//                     {"from": "*", "to": "shot", "when": {"Shot": true}},
//                     {"from": "shot", "to": "idle", "after": 1},
//                     {"from": "walk", "to": "run", "when": {"speed": [">", 4]}}] }
// "after" is the part of the state's sequence that must have played (1: all of it). A
// transition from "*" leaves any state; it does not re-enter the state it is in unless a
// trigger asks for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/SpriteRef.h"

namespace zop {

class AssetStore;

enum class ParamKind { Bool, Trigger, Float };

struct AnimParam {
  std::string name;
  ParamKind kind = ParamKind::Bool;
};

struct AnimEvent {
  int frame = 0;
  std::string call;
  Arg arg;
};

struct AnimState {
  std::string name;
  std::vector<SpriteRef> frames;
  float fps = 8;
  bool loop = true;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  int param = 0;
  enum class Test { IsTrue, IsFalse, Above, Below } test = Test::IsTrue;
  float value = 0;
};

struct AnimTransition {
  int from = -1;  ///< -1: any state
  int to = 0;
  std::vector<AnimCondition> when;
  float after = -1;  ///< normalised time required first; < 0: none
  bool usesTrigger = false;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimParam> params;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int start = 0;

  int param(std::string_view n) const;
  int state(std::string_view n) const;

  /// Parses a controller; throws LoadError naming `where` and the fault.
  static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& doc, const std::string& where,
                                                         const AssetStore& assets);
  /// anim/<name>.json through the store, read once per process; throws LoadError when missing
  /// or malformed.
  static std::shared_ptr<const AnimatorController> load(const AssetStore& assets, std::string_view name);
};

struct AnimatorControllerRef {
  std::shared_ptr<const AnimatorController> controller;
  explicit operator bool() const { return controller != nullptr; }
};

template <>
struct FieldTraits<AnimatorControllerRef> {
  static const char* name() { return "animator controller"; }
  static ValueSetter<AnimatorControllerRef> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const AnimatorControllerRef& r);
};

}  // namespace zop
