#pragma once
// Draws the world: every camera in depth order shows the sprites, tile layers and world-space
// texts in its view, sorted by sorting layer and order. Before drawing it advances the
// animators and tells each sprite's entity which camera is about to draw it (beforeDraw), and
// when no camera draws it any more (leftView). With no target (headless) it does all but draw.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TypeMemo.h"
#include "engine/render/SortingLayers.h"

namespace zop {

class Animator;
class AssetStore;
class Atlas;
class Camera;
class Display;
class Entity;
class RenderTarget;
class Sprite;
class Text;
class Transform;
class TileLayer;
class World;

class Renderer final : public Subsystem {
 public:
  Renderer(AssetStore& assets, Display& display);
  ~Renderer() override;

  /// Where frames are drawn (a window); nullptr draws nothing (headless).
  void setTarget(RenderTarget* target) { target_ = target; }
  RenderTarget* target() const { return target_; }
  /// The active camera tagged "MainCamera", or nullptr.
  Camera* mainCamera() const;
  SortingLayers& sortingLayers() { return layers_; }
  /// Reads "sortingLayers" from render.json in the asset roots, when there is one.
  void loadSettings();

  /// Something drawn over the world, such as the interface; used when a frame is drawn again
  /// into another target (screenshots without a window).
  using Overlay = std::function<void(RenderTarget&)>;
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
  /// Draws the world as the cameras see it now, then the overlays. Calls no hooks.
  void drawFrame(RenderTarget& target);
  /// Saves the frame being drawn to `file` at the end of this frame; `done` hears whether it
  /// worked. Without a target the frame is drawn into an image of the display's size.
  void requestCapture(std::filesystem::path file, std::function<void(bool)> done = {});

  /// Sprites the cameras drew in the last frame (all cameras together).
  size_t spritesDrawn() const { return drawnCount_; }

  // Subsystem
  void stepBegin(World& world) override;
  void stepEnd(World& world) override;
  void render(World& world) override;
  void endFrame(World& world) override;
  void componentAdded(Component& c) override;
  void componentRemoved(Component& c) override;
  void entityReleased(Entity& e) override;

 private:
  struct Item;
  void drawFrameWorld(RenderTarget& target);
  void collect(const Camera& cam, std::vector<Item>& out, bool forHooks);
  void draw(RenderTarget& target, const Camera& cam, std::vector<Item>& items);
  void drawSprite(RenderTarget& target, const Sprite& s, const struct View& v);
  void drawTiles(RenderTarget& target, const TileLayer& t, const struct View& v);
  void drawWorldText(RenderTarget& target, const Text& t, const struct View& v);
  std::vector<Camera*> liveCameras() const;
  const Atlas* tileset(const TileLayer& t);
  void visibilityHooks(World& world, const std::vector<Camera*>& cams);
  void compact();

  AssetStore& assets_;
  Display& display_;
  RenderTarget* target_ = nullptr;
  SortingLayers layers_;
  std::vector<Sprite*> sprites_;
  std::vector<Camera*> cameras_;
  std::vector<Animator*> animators_;
  std::vector<TileLayer*> tiles_;
  std::vector<Text*> texts_;
  // Things moved by physics steps (bodies, cameras) are drawn blended between their last two
  // steps, so 50 steps a second look smooth at 60 frames; anything moved since is drawn as is.
  struct Moving {
    Entity* entity;
    Vec3 before, after;
    uint32_t version = 0;
    bool stepped = false;
  };
  std::vector<Moving> moving_;
  std::unordered_map<const Transform*, Vec2> shifts_;
  float blend_ = 1;
  void trackMoving(Entity& e);
  void computeShifts();
  Vec2 shiftOf(const Transform& t) const;
  size_t holes_ = 0;
  std::vector<Overlay> overlays_;
  struct Capture {
    std::filesystem::path file;
    std::function<void(bool)> done;
  };
  std::vector<Capture> captures_;
  std::vector<std::pair<const TileLayer*, const Atlas*>> tilesets_;
  uint64_t frame_ = 0, sequence_ = 0;
  size_t drawnCount_ = 0;
  enum class Kind : uint8_t { Other, Sprite, Camera, Animator, Tiles, Text, Body };
  static Kind kindOf(const Component& c);
  TypeMemo<Kind> kinds_;
};

}  // namespace zop
