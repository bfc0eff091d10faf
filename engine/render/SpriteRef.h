#pragma once
// A sprite named "atlas/frame" in data. The loader checks that the atlas and the frame exist.
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "engine/render/Atlas.h"

namespace zop {

struct SpriteRef {
  const Atlas* atlas = nullptr;
  const SpriteFrame* frame = nullptr;

  explicit operator bool() const { return frame != nullptr; }
  bool operator==(const SpriteRef& o) const { return frame == o.frame; }
  /// "atlas/frame", or "" for none.
  std::string name() const;
  /// Resolves "atlas/frame" through the store's atlases; an empty reference (and the reason in
  /// `error`) when it names nothing.
  static SpriteRef find(const AssetStore& assets, std::string_view name, std::string* error = nullptr);
};

template <>
struct FieldTraits<SpriteRef> {
  static const char* name() { return "sprite"; }
  static ValueSetter<SpriteRef> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const SpriteRef& s);
};

}  // namespace zop
