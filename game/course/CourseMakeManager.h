#pragma once
// The manager of a course screen. When the screen starts it builds the current slot's course:
// one entity per non-empty cell at one world unit per cell, named "x,y" so the editing tools
// can find the block of a cell again, and the background where the screen asks for it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/course/CourseFormat.h"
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

  void start() override;
  /// Reads the current slot and spawns its cells (and the background when `set` is false).
  void BuildCourse();

  /// The template of a code, or nullptr when the table has none for it (negative codes too).
  static const zop::TemplateRef* entry(const std::vector<zop::TemplateRef>& table, int code);

  static void reflect(zop::Reflector<CourseMakeManager>& r) {
    r.field("set", &CourseMakeManager::set)
        .field("block", &CourseMakeManager::block)
        .field("BG", &CourseMakeManager::BG)
        .field("Timer", &CourseMakeManager::Timer)
        .field("DataNumber", &CourseMakeManager::DataNumber)
        .field("BlockData", &CourseMakeManager::BlockData);
  }
};
