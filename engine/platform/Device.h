#pragma once
// What the game asks of the machine besides drawing and sound: the clipboard, opening a link,
// a one-shot vibration, sharing, and saving a screenshot to the data folder. Everything asked is
// recorded (zop::Records kinds "clipboard", "url", "vibration", "share", "screenshot"), so
// headless runs and tests see it; without a window nothing else happens.
#include <filesystem>
#include <functional>
#include <string>

namespace zop {

class Records;

struct ShareRequest {
  std::string text;
  std::string url;
  std::string imagePath;  ///< "" : no image
};

class Device {
 public:
  /// `windowed`: a real desktop with a window (clipboard, browser, pads are there to use).
  Device(Records& records, std::filesystem::path dataFolder, bool windowed);

  /// Puts text on the clipboard.
  void setClipboard(const std::string& text);
  /// The clipboard's text ("" when empty or unavailable; headless: the last text set).
  std::string clipboard() const;

  /// Opens a link in the browser. False when nothing could open it (no browser, a link that
  /// is not http(s) or mailto), so the game can tell the player.
  bool openUrl(const std::string& url);
  /// Headless: what openUrl answers (true unless a test asks for failure).
  void setHeadlessUrlResult(bool ok) { headlessUrlResult_ = ok; }

  /// One short vibration: pads that can rumble do; `seconds` is clamped to 0..2.
  void vibrate(float seconds = 0.4f);

  /// Hands a text, a link and an optional image to the share sheet. The desktop has none:
  /// the handler (the interface's share panel) stands in for it.
  void share(const ShareRequest& request);
  void setShareHandler(std::function<void(const ShareRequest&)> h) { shareHandler_ = std::move(h); }

  /// Why a screenshot named `fileName` cannot be saved in the data folder, or "" when it can:
  /// a name that is not a plain file name, too long, naming a folder or device, a data folder
  /// that is missing or cannot be written.
  std::string screenshotProblem(const std::string& fileName) const;
  /// Saves the frame being drawn as a PNG named `fileName` in the data folder, at the end of
  /// this frame; `done` then hears whether the whole picture reached the disk (at once, false,
  /// when the name has a problem). Returns the file's full path ("" when refused).
  std::string captureScreen(const std::string& fileName, std::function<void(bool)> done = {});
  using CaptureHandler = std::function<void(const std::filesystem::path&, std::function<void(bool)>)>;
  void setCaptureHandler(CaptureHandler h) { captureHandler_ = std::move(h); }

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  bool windowed() const { return windowed_; }

 private:
  Records& records_;
  std::filesystem::path dataFolder_;
  bool windowed_;
  bool headlessUrlResult_ = true;
  std::string clipboard_;
  std::function<void(const ShareRequest&)> shareHandler_;
  CaptureHandler captureHandler_;
};

/// Whether a program of that name is on the PATH (used to know a browser can be started).
bool programOnPath(const std::string& name);

}  // namespace zop
