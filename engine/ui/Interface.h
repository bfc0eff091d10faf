#pragma once
// Runs the interface canvases: lays them out, turns the pointer, keys and typed text into
// clicks, drags, focus moves and text entry at the start of each frame (before the game's
// updates), runs sketches, and draws every canvas over the world when there is a target.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Refs.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TypeMemo.h"
#include "engine/ui/UiRect.h"

struct SDL_Renderer;

namespace zop {

class Canvas;
class Display;
class Entity;
class InputField;
class Renderer;
class RenderTarget;
class Selectable;
class Sketch;

/// Keys the interface itself listens to (arrows move the focus, Submit uses it, ...).
enum class UiKey { Up, Down, Left, Right, Submit, Cancel, Backspace, Tab };

class Interface final : public Subsystem {
 public:
  Interface(Renderer& renderer, Display& display);
  ~Interface() override;

  /// A key for the next frame (the desktop loop and headless scripts feed them). The virtual
  /// buttons "Submit" and "Cancel" and the "Horizontal" and "Vertical" axes act as keys too.
  void key(UiKey k) { keys_.push_back(k); }
  /// Text an input method is composing (shown in the field being edited, not yet typed).
  void setComposition(std::string text) { composition_ = std::move(text); }
  /// Tells the desktop when text entry starts (with the field's window rectangle) and stops.
  using TextEntryHandler = std::function<void(bool on, int x, int y, int w, int h)>;
  void setTextEntryHandler(TextEntryHandler h) { textEntry_ = std::move(h); }

  Selectable* focused() const;
  void focus(Selectable* s);
  /// The input field being typed into, or nullptr.
  InputField* editing() const;
  /// Canvas units the window shows now (1920 x 1080 for a 16:9 window).
  Vec2 canvasSize() const;
  /// The topmost usable control laid out under a canvas point, or nullptr.
  Selectable* selectableAt(Vec2 canvasPoint) const;
  /// Where an entity under a canvas is laid out now.
  CanvasRect rectOf(const Entity& e) const;

  /// Draws every canvas into `target`, then the notice if one is up.
  void draw(RenderTarget& target);

  /// Shows a short line over every screen for `seconds` (what the game did about a fault, ...).
  void notice(std::string text, double seconds = 5.0);
  /// The notice on screen now, or "".
  const std::string& notice() const;

  // Subsystem
  void beginFrame(World& world) override;
  void render(World& world) override;
  void componentAdded(Component& c) override;
  void componentRemoved(Component& c) override;
  void entityReleased(Entity& e) override;

 private:
  void layout();
  void layoutTree(Entity& e, const CanvasRect& parent);
  void pointer(World& world);
  void keys(World& world);
  void moveFocus(int dx, int dy);
  void syncTextEntry();
  std::vector<Canvas*> roots() const;
  void drawTree(RenderTarget& t, Entity& e, const CanvasRect& parent, float scale, float height);
  void drawEntity(RenderTarget& t, Entity& e, const CanvasRect& r, float scale, float height);
  void drawNotice(RenderTarget& t, float scale, float width, float height);

  Renderer& renderer_;
  Display& display_;
  std::vector<Canvas*> canvases_;
  std::vector<Selectable*> selectables_;
  std::vector<Sketch*> sketches_;
  EntityRef focus_;
  Selectable* focusPtr_ = nullptr;
  EntityRef heldEntity_;
  Selectable* held_ = nullptr;
  std::vector<UiKey> keys_;
  std::string composition_;
  std::string notice_;
  uint64_t noticeUntil_ = 0;  // in frames
  TextEntryHandler textEntry_;
  bool textEntryOn_ = false;
  float lastH_ = 0, lastV_ = 0;
  uint64_t order_ = 0, sequence_ = 0, frame_ = 0;
  enum class Kind : uint8_t { Other, Canvas, Selectable, Sketch };
  static Kind kindOf(const Component& c);
  TypeMemo<Kind> kinds_;
};

}  // namespace zop
