/*
 * Turns "atlas/frame" names into pointers to a loaded atlas and its frame, and back into names for
 * saving. Field data goes through the same lookup as direct calls, but there a failure becomes a
 * LoadError instead of an empty reference. The reference owns nothing, so the atlas must outlive
 * it.
 */
#include "engine/render/SpriteRef.h"

#include "engine/core/AssetStore.h"

namespace zop {

std::string SpriteRef::name() const { return frame ? atlas->name + "/" + frame->name : std::string(); }

SpriteRef SpriteRef::find(const AssetStore& assets, std::string_view name, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return SpriteRef{};
  };
  size_t slash = name.find('/');
  // The split is at the first slash: "a/b/c" asks atlas "a" for frame "b/c", while "/b" and "a/"
  // are refused.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size())
    return fail("a sprite is named \"atlas/frame\", not \"" + std::string(name) + "\"");
  std::string_view atlasName = name.substr(0, slash), frameName = name.substr(slash + 1);
  const Atlas* atlas = nullptr;
  // A load failure is turned into the error text, so callers handle it like a missing atlas.
  try {
    atlas = AtlasCache::instance().find(assets, atlasName);
  } catch (const LoadError& e) {
    return fail(e.what());
  }
  if (!atlas) return fail("no atlas '" + std::string(atlasName) + "' (art/" + std::string(atlasName) + ".json)");
  const SpriteFrame* f = atlas->frame(frameName);
  if (!f) return fail("atlas '" + std::string(atlasName) + "' has no frame '" + std::string(frameName) + "'");
  return SpriteRef{atlas, f};
}

ValueSetter<SpriteRef> FieldTraits<SpriteRef>::compile(const nlohmann::json& j, FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    return [](SpriteRef& f, const IdScope&) { f = {}; };
  if (!j.is_string()) throw LoadError(std::string("a sprite is named by a string, got ") + j.type_name());
  if (!ctx.assets) throw LoadError("no asset folders here to find sprite '" + j.get<std::string>() + "'");
  std::string why;
  SpriteRef s = SpriteRef::find(*ctx.assets, j.get<std::string>(), &why);
  if (!s) throw LoadError(why);
  // The name is resolved once, at compile time; the setter only copies the two pointers.
  return [s](SpriteRef& f, const IdScope&) { f = s; };
}

nlohmann::json FieldTraits<SpriteRef>::toJson(const SpriteRef& s) {
  return s ? nlohmann::json(s.name()) : nlohmann::json(nullptr);
}

}  // namespace zop
