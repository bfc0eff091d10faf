#pragma once
// The manager of a course screen. When the screen starts it builds the current slot's course:
// one entity per non-empty cell at one world unit per cell, named "x,y" so the editing tools
// can find the block of a cell again, and the background where the screen asks for it.
// On the editing screen it then moves the cell cursor (the camera moves with it, one unit per
// step), selects ranges, places the chosen block over them, and saves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/course/CourseEditHistory.h"
#include "game/course/CourseFormat.h"
#include "game/course/CourseHeroStart.h"
#include "game/run/TimerScript.h"

class CourseMakeManager final : public zop::Component {
 public:
  bool set = true;                     ///< false: also spawn the background
  std::vector<zop::TemplateRef> block;  ///< block templates by code; entry 0 stays empty
  std::vector<zop::TemplateRef> BG;     ///< background templates by code; entry 0 the fallback
  zop::EntityRef Timer;
  zop::CompRef<::TimerScript> TimerScript;
  /// The course being built or edited; replaced by every build.
  std::unique_ptr<course::Grid> blockXY種類 = std::make_unique<course::Grid>();
  int DataNumber = 0;
  std::string BlockData;
  char16_t BlockDataSingle = 0;

  // ---- editing
  bool editing = false;  ///< the editing screen: run the cursor, the selection and the placement
  zop::EntityRef mainCamera;
  zop::EntityRef 範囲選択;  ///< the range marker; scale 0 while no range is selected
  float hanix = 0, haniy = 0;
  zop::AudioClipRef 選択音, 設置音, 変更音, セーブ音;
  int 生成するブロックの種類 = 0;
  int x = 0, y = 0;
  int SentakuX = 0, SentakuY = 0;
  float movetime = 0;
  bool buttonPushing = false;
  bool movebuttonPushing = false;
  bool NowSetting = false;
  bool UIで選択中 = false;
  bool 選択UIから手を離したぞ = false;
  bool 上 = false, 下 = false, 右 = false, 左 = false;
  bool 上down = false, 下down = false, 右down = false, 左down = false;
  std::string セーブする文字列;
  zop::CompRef<zop::Text> message;  ///< says whether the last save reached the disk
  /// Panels that, while shown, keep the keys away from the cursor (a question, the paste box).
  std::vector<zop::EntityRef> blockers;

  void start() override;
  void update() override;
  /// Reads the current slot and spawns its cells (and the background when `set` is false).
  void BuildCourse();

  void BlockChange(int v);
  void ChangeBG(int bg);
  void UIsecchidown() { UIで選択中 = true; }
  void UIsecchiup() {
    UIで選択中 = false;
    選択UIから手を離したぞ = true;
  }
  void UIsecchiexit();
  void UImovedown(int muki);
  void UImoveup(int muki);
  void SaveStage();

  // ---- what the editing tools add
  /// Places the selected block over the rectangle between two cells (both included), as the
  /// release of a range does, as one step of the undo history.
  void PlaceRange(int x0, int y0, int x1, int y1);
  /// Places the selected block on one cell, as part of the current stroke's undo step.
  void PaintCell(int cx, int cy);
  /// Ends the stroke that PaintCell began, so the next paint is a new undo step.
  void EndStroke() {
    history_.commit();
    strokeOpen_ = false;
  }
  /// Moves the cursor to a cell without moving the camera (a click: the cell is in view).
  void MoveCursorTo(int cx, int cy);
  void Undo();
  void Redo();
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  /// Keys belong to a field being typed into or to an open panel, not to the course.
  bool inputBlocked() const;
  /// The grid differs from what the slot holds on disk.
  bool unsaved() const;
  /// What a cell's block is to the hero, as this screen's template for its code builds it.
  CourseHeroStart::Kind kindAt(int cx, int cy) const;
  /// The cell a play of the course from its start stands the hero in.
  CourseHeroStart::Cell heroStart() const;

  /// The template of a code, or nullptr when the table has none for it (negative codes too).
  static const zop::TemplateRef* entry(const std::vector<zop::TemplateRef>& table, int code);

  static void reflect(zop::Reflector<CourseMakeManager>& r) {
    r.field("set", &CourseMakeManager::set)
        .field("block", &CourseMakeManager::block)
        .field("BG", &CourseMakeManager::BG)
        .field("Timer", &CourseMakeManager::Timer)
        .field("DataNumber", &CourseMakeManager::DataNumber)
        .field("BlockData", &CourseMakeManager::BlockData)
        .field("editing", &CourseMakeManager::editing)
        .field("mainCamera", &CourseMakeManager::mainCamera)
        .field("範囲選択", &CourseMakeManager::範囲選択)
        .field("hanix", &CourseMakeManager::hanix)
        .field("haniy", &CourseMakeManager::haniy)
        .field("選択音", &CourseMakeManager::選択音)
        .field("設置音", &CourseMakeManager::設置音)
        .field("変更音", &CourseMakeManager::変更音)
        .field("セーブ音", &CourseMakeManager::セーブ音)
        .field("生成するブロックの種類", &CourseMakeManager::生成するブロックの種類)
        .field("x", &CourseMakeManager::x)
        .field("y", &CourseMakeManager::y)
        .field("SentakuX", &CourseMakeManager::SentakuX)
        .field("SentakuY", &CourseMakeManager::SentakuY)
        .field("movetime", &CourseMakeManager::movetime)
        .field("buttonPushing", &CourseMakeManager::buttonPushing)
        .field("movebuttonPushing", &CourseMakeManager::movebuttonPushing)
        .field("NowSetting", &CourseMakeManager::NowSetting)
        .field("UIで選択中", &CourseMakeManager::UIで選択中)
        .field("選択UIから手を離したぞ", &CourseMakeManager::選択UIから手を離したぞ)
        .field("上", &CourseMakeManager::上)
        .field("下", &CourseMakeManager::下)
        .field("右", &CourseMakeManager::右)
        .field("左", &CourseMakeManager::左)
        .field("上down", &CourseMakeManager::上down)
        .field("下down", &CourseMakeManager::下down)
        .field("右down", &CourseMakeManager::右down)
        .field("左down", &CourseMakeManager::左down)
        .field("セーブする文字列", &CourseMakeManager::セーブする文字列)
        .field("message", &CourseMakeManager::message)
        .field("blockers", &CourseMakeManager::blockers)
        .call("BlockChange", &CourseMakeManager::BlockChange)
        .call("ChangeBG", &CourseMakeManager::ChangeBG)
        .call("UIsecchidown", &CourseMakeManager::UIsecchidown)
        .call("UIsecchiup", &CourseMakeManager::UIsecchiup)
        .call("UIsecchiexit", &CourseMakeManager::UIsecchiexit)
        .call("UImovedown", &CourseMakeManager::UImovedown)
        .call("UImoveup", &CourseMakeManager::UImoveup)
        .call("SaveStage", &CourseMakeManager::SaveStage)
        .call("Undo", &CourseMakeManager::Undo)
        .call("Redo", &CourseMakeManager::Redo);
  }

 private:
  /// One of the four cursor steps of a frame.
  bool stepDue(bool step, bool held, float axis, float want) const;
  void moveStep(bool& step, int dx, int dy);
  /// The placement of one cell: its block (if any) goes, the selected one comes.
  void placeCell(int cx, int cy);
  /// Sets a cell's code and its entity to match, without recording it (undo and redo).
  void putCell(int cx, int cy, int code);
  zop::Entity* spawnCell(int cx, int cy, int code);
  void play(const zop::AudioClipRef& clip);
  /// Learns what a code's blocks are to the hero from the first one built.
  void learnKind(int code, const zop::Entity& built);

  CourseEditHistory history_;
  std::unique_ptr<course::Grid> savedGrid_ = std::make_unique<course::Grid>();  ///< as the slot holds it
  bool typedLastFrame_ = false, swallowSet_ = false;
  bool strokeOpen_ = false;
  std::string name_;  ///< cell-name buffer
  std::vector<signed char> kinds_;  ///< by code: a CourseHeroStart::Kind, or -1 before one is built
  /// heroStart() as of the last change of a cell; the editor asks for it every frame.
  mutable std::optional<CourseHeroStart::Cell> heroStart_;
};
