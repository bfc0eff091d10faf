#include "engine/audio/AudioClip.h"

#include "engine/core/AssetStore.h"

namespace zop {

std::string audioClipPath(const std::string& name) { return "sound/" + name + ".wav"; }

ValueSetter<AudioClipRef> FieldTraits<AudioClipRef>::compile(const nlohmann::json& j, FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    return [](AudioClipRef& f, const IdScope&) { f = {}; };
  if (!j.is_string()) throw LoadError(std::string("a sound is named by a string, got ") + j.type_name());
  std::string name = j.get<std::string>();
  if (name.find_first_of("/\\.") != std::string::npos) throw LoadError("'" + name + "' is not a sound name");
  if (ctx.assets && !ctx.assets->find(audioClipPath(name)))
    throw LoadError("no sound '" + name + "' (" + audioClipPath(name) + ")");
  AudioClipRef r{name};
  return [r](AudioClipRef& f, const IdScope&) { f = r; };
}

}  // namespace zop
