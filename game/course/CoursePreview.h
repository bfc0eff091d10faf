#pragma once
// The preview of the current course slot on a slot-choice screen. Each time its panel opens it
// builds the course in miniature under `枠` a hundred cells per step (or feeds the mini-map
// when `Processing` is set), shows the course name and, for an online slot, its record.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/course/CourseFormat.h"
#include "game/course/CourseProPreview.h"

class CoursePreview final : public zop::Component {
 public:
  zop::EntityRef 枠;
  zop::EntityRef loadUI;
  std::vector<zop::TemplateRef> block;
  bool online = false;
  zop::CompRef<zop::Text> CID, UserName, CName, Star, CRate, Time;
  zop::CompRef<zop::Text> CourseName;
  bool Processing = false;
  zop::CompRef<::CourseProPreview> courseProPreview;
  std::unique_ptr<course::Grid> blockXY種類 = std::make_unique<course::Grid>();
  int DataNumber = 0;
  std::string BlockData;
  char16_t BlockDataSingle = 0;

  static constexpr double kWait = 0.0001;
  static constexpr int kCellsPerStep = 100;     ///< cells built between two waits
  static constexpr int kMapCellsPerStep = 300;  ///< cells fed to the mini-map between two waits

  void activated() override;

  /// The clear-rate line of an online record: two decimals and "%" (0.00% with no plays).
  static std::string clearRate(int plays, int clears);

  static void reflect(zop::Reflector<CoursePreview>& r) {
    r.field("枠", &CoursePreview::枠)
        .field("loadUI", &CoursePreview::loadUI)
        .field("block", &CoursePreview::block)
        .field("online", &CoursePreview::online)
        .field("CID", &CoursePreview::CID)
        .field("UserName", &CoursePreview::UserName)
        .field("CName", &CoursePreview::CName)
        .field("Star", &CoursePreview::Star)
        .field("CRate", &CoursePreview::CRate)
        .field("Time", &CoursePreview::Time)
        .field("CourseName", &CoursePreview::CourseName)
        .field("Processing", &CoursePreview::Processing)
        .field("courseProPreview", &CoursePreview::courseProPreview)
        .field("DataNumber", &CoursePreview::DataNumber);
  }

 private:
  zop::Routine Preview();
  zop::Routine ProPreview();
  /// Steps 1 to 4 shared by both routines: the grid, the texts and the string to read.
  void readSlot();
  void hideLoad();
  size_t index_ = 0;     ///< the next character of the preview routine
  size_t mapIndex_ = 0;  ///< the next character of the mini-map routine
};
