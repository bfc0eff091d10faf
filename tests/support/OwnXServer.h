#pragma once
// An X server (Xvfb) of a test's own, so window tests never touch the developer's display.
// Linux only, like the tests that use it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace zop::test {

// Starts Xvfb, which says through a pipe which display it took; display() is "" on failure.
class OwnXServer {
 public:
  OwnXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
    close(fds[1]);
    if (pid_) {
      std::string number;
      char c;
      while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
      if (!number.empty()) display_ = ":" + number;
    }
    close(fds[0]);
  }
  ~OwnXServer() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }
  /// Points SDL at this server (and at a silent sound driver) for the rest of the test.
  void useForSdl() const {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace zop::test
