/*
 * Carries out the game's requests to the machine through SDL and leaves a record of them.
 * windowed_ decides whether the real clipboard, browser and pads are used; without a window the
 * clipboard is a stored string and web links give a preset result. Sharing and screenshots go to
 * handlers installed from outside, and captureScreen() first asks screenshotProblem() whether the
 * name can be written.
 */
#include "engine/platform/Device.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Records.h"

namespace zop {

namespace fs = std::filesystem;

bool programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
#ifdef _WIN32
  const char sep = ';';
#else
  const char sep = ':';
#endif
  std::string all(path);
  size_t start = 0;
  // For "/usr/bin::/bin" the steps give "/usr/bin", an empty entry that is skipped, and "/bin".
  // The last step puts start past the end, which stops the loop.
  while (start <= all.size()) {
    size_t end = all.find(sep, start);
    if (end == std::string::npos) end = all.size();
    if (end > start) {
      std::error_code ec;
      fs::path p = fs::path(all.substr(start, end - start)) / name;
      if (fs::is_regular_file(p, ec)) return true;
    }
    start = end + 1;
  }
  return false;
}

Device::Device(Records& records, fs::path dataFolder, bool windowed)
    : records_(records), dataFolder_(std::move(dataFolder)), windowed_(windowed) {}

void Device::setClipboard(const std::string& text) {
  clipboard_ = text;
  records_.add("clipboard", {{"text", text}});
  if (windowed_ && SDL_SetClipboardText(text.c_str()) != 0) logParts("cannot set the clipboard: ", SDL_GetError());
}

std::string Device::clipboard() const {
  if (!windowed_) return clipboard_;
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

bool Device::openUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  bool ok = false;
  if (!web) {
    logParts("not opening '", url, "': only web and mail links are opened");
  } else if (!windowed_) {
    ok = headlessUrlResult_;
  } else {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL reports success even when no program can open the link: look for one first.
    if (!programOnPath("xdg-open")) {
      log("cannot open links: xdg-open is not installed (package xdg-utils)");
    } else
#endif
    {
      ok = SDL_OpenURL(url.c_str()) == 0;
      if (!ok) logParts("cannot open ", url, ": ", SDL_GetError());
    }
  }
  // Refused and failed links are recorded too, with the same result the caller gets.
  records_.add("url", {{"url", url}, {"opened", ok}});
  return ok;
}

void Device::vibrate(float seconds) {
  // Written as a negation so that NaN, for which >= is false, also becomes 0.
  if (!(seconds >= 0)) seconds = 0;
  if (seconds > 2) seconds = 2;
  records_.add("vibration", {{"seconds", seconds}});
  if (!windowed_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  const Uint32 ms = static_cast<Uint32>(seconds * 1000);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The lookup gives null for a pad that has not been opened, so only opened ones rumble.
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
      SDL_GameControllerRumble(pad, 0xC000, 0xC000, ms);
  }
}

void Device::share(const ShareRequest& request) {
  records_.add("share", {{"text", request.text}, {"url", request.url}, {"image", request.imagePath}});
  if (shareHandler_) shareHandler_(request);
}

std::string Device::screenshotProblem(const std::string& fileName) const {
  fs::path name(fileName);
  // "a/b.png" is caught by its parent path; "." and ".." have none, so they are compared by name.
  if (fileName.empty() || name.has_parent_path() || name.is_absolute() || fileName == "." || fileName == "..")
    return "it must be a plain file name";
  const fs::path full = dataFolder_ / name;
  std::error_code ec;
  // Asked before the probe below, which creates a missing file: only a file the probe made is
  // removed again.
  const bool existed = fs::exists(full, ec);
  if (existed && !fs::is_regular_file(full, ec)) return "that name is taken by something other than a file";
  // Opening it for appending changes nothing in a picture already there.
  errno = 0;
  if (!std::ofstream(full, std::ios::binary | std::ios::app)) {
    // Read at once, since later calls may change errno; 0 means no reason is known and none is
    // added.
    const int why = errno;
    return "it cannot be written in " + dataFolder_.string() + (why ? ": " + std::generic_category().message(why) : "");
  }
  if (!existed) fs::remove(full, ec);
  return {};
}

// done may run before this returns, on a refused name or without a handler. In the second case the
// path is still returned, so only done tells whether a picture was saved.
std::string Device::captureScreen(const std::string& fileName, std::function<void(bool)> done) {
  if (std::string why = screenshotProblem(fileName); !why.empty()) {
    logParts("screenshot name '", fileName, "' refused: ", why);
    if (done) done(false);
    return {};
  }
  fs::path full = dataFolder_ / fs::path(fileName);
  records_.add("screenshot", {{"path", full.string()}});
  std::string path = full.string();
  auto report = [path, done = std::move(done)](bool ok) {
    logParts("screenshot ", path, ok ? " saved" : " could not be saved");
    if (done) done(ok);
  };
  // Without a picture to take nothing is written.
  if (captureHandler_) captureHandler_(full, std::move(report));
  else report(false);
  return path;
}

}  // namespace zop
