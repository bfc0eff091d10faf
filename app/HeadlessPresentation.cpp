// Headless commands for the presentation: screenshots, the display, sound, interface keys and
// the main camera (see "Presentation commands" in docs/headless.md).
#include <stdexcept>

#include "app/GameHost.h"
#include "app/HeadlessArgs.h"
#include "app/HeadlessCommands.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"

namespace zop {

namespace {

using nlohmann::json;

// The contains test must come first: operator[] on a const json has undefined behaviour for a key
// that is not there.
std::string text(const json& c, const char* key) {
  if (!c.contains(key) || !c[key].is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a string");
  return c[key].get<std::string>();
}

int size(const json& c, const char* key) { return headless::intValue(c, key); }

// The sizes a display may have, the window's and the machine's alike.
bool sizeFits(PixelSize s) { return s.width >= 160 && s.height >= 90 && s.width <= 16384 && s.height <= 16384; }
// Ends both refusal messages of the "display" command. The limits are written out again here, so a
// change in sizeFits needs the same change in this text.
const char* const kSizeRange = ": it must lie within 160 x 90 and 16384 x 16384";

// Reads everything back from the display, so the reply of a "display" command shows the state
// after its changes, not the values asked for.
json displayState(Display& d) {
  PixelSize r = d.resolution(), desk = d.desktopResolution();
  return {{"width", r.width}, {"height", r.height}, {"fullScreen", d.fullScreen()}, {"vSyncCount", d.vSyncCount()},
          {"targetFrameRate", d.targetFrameRate()}, {"desktopWidth", desk.width}, {"desktopHeight", desk.height}};
}

// The lambda is called on the spot to initialise the constant, which registers the commands during
// static initialisation; its true result only gives the constant a value.
[[maybe_unused]] const bool registered = [] {
  registerHeadlessCommand("screenshot", [](GameHost& host, const json& c) -> json {
    const std::string file = text(c, "file");
    const std::string path = host.device().captureScreen(file);
    // Refused names only: the probe of the folder runs once on the way that saves.
    if (path.empty()) throw std::runtime_error("\"file\" cannot be saved: " + host.device().screenshotProblem(file));
    return {{"path", path}};
  });
  registerHeadlessCommand("display", [](GameHost& host, const json& c) -> json {
    Display& d = host.display();
    // With none of the size keys the command changes nothing and just reports. Either key of a
    // pair is enough to enter its block, where both are read. The desktop size goes first, so one
    // command can set both and the window's size is applied with the new desktop already in place.
    if (c.contains("desktopWidth") || c.contains("desktopHeight")) {
      PixelSize desk{size(c, "desktopWidth"), size(c, "desktopHeight")};
      if (!sizeFits(desk)) throw std::runtime_error(std::string("desktop resolution refused") + kSizeRange);
      d.setDesktopResolution(desk);
    }
    if (c.contains("width") || c.contains("height")) {
      // Without "fullScreen" the current mode is kept, so a script can change the size alone.
      bool full = headless::flag(c, "fullScreen", d.fullScreen());
      PixelSize want{size(c, "width"), size(c, "height")};
      // The range is tested first, so setResolution never sees a size outside it: 100 x 90 is
      // refused for its width before the call. A refusal by setResolution itself gives the same
      // message.
      if (!sizeFits(want) || !d.setResolution(want.width, want.height, full))
        throw std::runtime_error(std::string("resolution refused") + kSizeRange);
    }
    return displayState(d);
  });
  registerHeadlessCommand("audio", [](GameHost& host, const json&) -> json {
    json playing = json::array();
    // Walks every entity the world hands out and tests each component, so an entity with two
    // playing sources appears twice in the list. Sources that are not playing are left out.
    host.world().forEach([&](Entity& e) {
      for (auto& comp : e.components())
        if (auto* s = dynamic_cast<AudioSource*>(comp.get()); s && s->isPlaying())
          playing.push_back({{"entity", e.name()}, {"clip", s->clip.name}, {"time", s->time()}, {"volume", s->volume}});
    });
    return {{"records", host.records().of("audio")}, {"playing", playing}};
  });
  registerHeadlessCommand("ui_key", [](GameHost& host, const json& c) -> json {
    static const std::pair<const char*, UiKey> keys[] = {
        {"up", UiKey::Up}, {"down", UiKey::Down}, {"left", UiKey::Left}, {"right", UiKey::Right},
        {"submit", UiKey::Submit}, {"cancel", UiKey::Cancel}, {"backspace", UiKey::Backspace}, {"tab", UiKey::Tab}};
    std::string k = text(c, "key");
    for (auto& [name, key] : keys)
      if (k == name) {
        host.ui().key(key);
        return nullptr;
      }
    throw std::runtime_error("\"key\" must be up, down, left, right, submit, cancel, backspace or tab");
  });
  registerHeadlessCommand("ui_focus", [](GameHost& host, const json&) -> json {
    Selectable* s = host.ui().focused();
    // With nothing focused the key stays, with a null value. Both branches are wrapped in json
    // because the conditional operator needs one common type.
    return {{"entity", s ? json(s->entity().name()) : json(nullptr)}};
  });
  registerHeadlessCommand("url_result", [](GameHost& host, const json& c) -> json {
    // There is no default here, unlike the flags of other commands: the script must say which
    // result it wants.
    if (!c.contains("opens") || !c["opens"].is_boolean()) throw std::runtime_error("\"opens\" must be true or false");
    host.device().setHeadlessUrlResult(c["opens"].get<bool>());
    return nullptr;
  });
  registerHeadlessCommand("camera", [](GameHost& host, const json&) -> json {
    Camera* cam = host.renderer().mainCamera();
    // A world without a main camera is a valid state to ask about, so it answers "exists": false
    // instead of failing.
    if (!cam) return {{"exists", false}};
    Vec2 min, max;
    // viewRect fills both corners: min supplies left and bottom, max supplies right and top.
    cam->viewRect(min, max);
    return {{"exists", true}, {"entity", cam->entity().name()}, {"left", min.x}, {"bottom", min.y}, {"right", max.x},
            {"top", max.y}};
  });
  return true;
}();

}  // namespace

}  // namespace zop
