#pragma once
// A test play from the editor: the course as it is being edited, saved or not, on the play
// screen, from its start or from the cursor, and back to the editor with the edits, the cursor
// and the view as they were. The slot screen forgets a test play that ended some other way.
//
// On the editor it takes the calls "Play" and "PlayHere"; on the play screen it shows the
// button back to the editor only during a test play ("BackToEditor"; Escape does the same).
#include <string>

#include "engine/core/Reflect.h"

class CourseMakeManager;

class CourseTestPlay final : public zop::Component {
 public:
  zop::CompRef<CourseMakeManager> manager;  ///< on the editor
  zop::EntityRef returnButton;               ///< on the play screen
  bool end = false;                          ///< on the slot screen: no test play any more

  static constexpr const char* kEditor = "CourseMakeSet";
  static constexpr const char* kPlay = "CourseMakePlay";

  // Class-wide: what the editor left for the play screen and for its own return.
  static bool playing;
  static std::string draft;
  static bool fromHere;
  static int hereX, hereY;
  static float cameraX, cameraY;
  static int kind;
  static int zoom;

  void start() override;
  void update() override;
  void Play() { begin(false); }
  void PlayHere() { begin(true); }
  void BackToEditor();

  /// The draft a course screen builds instead of its slot, or nullptr: during a test play, on
  /// the play screen and on the editor it returns to.
  static const std::string* draftFor(const std::string& scene);
  /// The editor has rebuilt the draft: put its cursor and view back; the test play is over.
  static void restore(CourseMakeManager& editor);

  static void reflect(zop::Reflector<CourseTestPlay>& r) {
    r.field("manager", &CourseTestPlay::manager)
        .field("returnButton", &CourseTestPlay::returnButton)
        .field("end", &CourseTestPlay::end)
        .call("Play", &CourseTestPlay::Play)
        .call("PlayHere", &CourseTestPlay::PlayHere)
        .call("BackToEditor", &CourseTestPlay::BackToEditor);
  }

 private:
  void begin(bool here);
};
