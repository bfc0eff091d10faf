#pragma once
// Test components: Probe writes each hook it gets into a journal; Holder carries one field of
// every reflected kind and a call for every argument kind.
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace zop::test {

/// Lines like "a:start", "a:update", in the order they happened.
std::vector<std::string>& journal();

class Probe : public Component {
 public:
  std::string label = "probe";
  int updates = 0;
  int steps = 0;
  int messages = 0;
  int lastInt = 0;

  void start() override { note("start"); }
  void update() override { ++updates; note("update"); }
  void physicsStep() override { ++steps; note("step"); }
  void activated() override { note("activated"); }
  void Ping() { ++messages; note("Ping"); }
  void Add(int n) { lastInt = n; messages += n; note("Add"); }
  void Later() { note("Later"); }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }

  static void reflect(Reflector<Probe>& r) {
    r.field("label", &Probe::label)
        .field("updates", &Probe::updates)
        .call("Ping", &Probe::Ping)
        .call("Add", &Probe::Add)
        .call("Later", &Probe::Later);
  }
};

/// Has no hooks at all: the runtime should never call it per frame.
class Holder : public Component {
 public:
  int number = 1;
  float ratio = 0.5f;
  bool flag = false;
  std::string words = "こんにちは";
  Vec2 point{1, 2};
  Vec3 place{1, 2, 3};
  Color tint{1, 1, 1, 1};
  LayerMask mask;
  EntityRef friendEntity;
  CompRef<Probe> probe;
  TemplateRef spawnable;
  std::vector<int> numbers;
  std::vector<EntityRef> group;

  int gotInt = 0;
  float gotFloat = 0;
  bool gotBool = false;
  std::string gotString;
  int calls = 0;

  void Nothing() { ++calls; }
  void TakeInt(int v) { gotInt = v; ++calls; }
  void TakeFloat(float v) { gotFloat = v; ++calls; }
  void TakeBool(bool v) { gotBool = v; ++calls; }
  void TakeString(std::string v) { gotString = std::move(v); ++calls; }

  static void reflect(Reflector<Holder>& r) {
    r.field("number", &Holder::number)
        .field("ratio", &Holder::ratio)
        .field("flag", &Holder::flag)
        .field("words", &Holder::words)
        .field("point", &Holder::point)
        .field("place", &Holder::place)
        .field("tint", &Holder::tint)
        .field("mask", &Holder::mask)
        .field("friendEntity", &Holder::friendEntity)
        .field("probe", &Holder::probe)
        .field("spawnable", &Holder::spawnable)
        .field("numbers", &Holder::numbers)
        .field("group", &Holder::group)
        .field("gotInt", &Holder::gotInt)
        .field("gotString", &Holder::gotString)
        .call("Nothing", &Holder::Nothing)
        .call("TakeInt", &Holder::TakeInt)
        .call("TakeFloat", &Holder::TakeFloat)
        .call("TakeBool", &Holder::TakeBool)
        .call("TakeString", &Holder::TakeString);
  }

  static inline int counter = 7;  // a class-wide value registered with a reset
};

}  // namespace zop::test
