/*
 * Turns a lock file in the given folder into an operating system lock, through LockFileEx on
 * Windows and flock elsewhere. The constructor opens or creates the file and tries the lock
 * without waiting; only success stores the handle or descriptor and sets Held, a lock held
 * elsewhere gives Busy, and other failures are logged and leave Unavailable. The destructor relies
 * on that: with nothing stored it has nothing to release.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zop {

namespace {
// u8string gives UTF-8 whatever the platform's path encoding, but as char8_t, which std::string
// does not accept directly, so the bytes are copied over.
std::string shown(const std::filesystem::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}
}  // namespace

#ifdef _WIN32

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
  // Full sharing lets a second copy open the file too and be turned away by the lock, as Busy; a
  // failed open would read as Unavailable.
  HANDLE h = CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    logParts("Folder lock: cannot open ", shown(file_), " (error ", GetLastError(), ")");
    return;
  }
  OVERLAPPED at{};
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    handle_ = h;
    state_ = State::Held;
    return;
  }
  // Read before CloseHandle, which may overwrite the thread's last error.
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    state_ = State::Busy;
  } else {
    logParts("Folder lock: cannot lock ", shown(file_), " (error ", error, ")");
  }
}

FolderLock::~FolderLock() {
  if (!handle_) return;
  OVERLAPPED at{};
  UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
  CloseHandle(static_cast<HANDLE>(handle_));
}

#else

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    logParts("Folder lock: cannot open ", shown(file_), ": ", std::strerror(errno));
    return;
  }
  // flock, not fcntl: its lock belongs to this open file, so a second open in the same
  // process is refused too, as a second copy of the game would be.
  int rc;
  // A signal can interrupt the call before it decides, so EINTR alone repeats it.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    state_ = State::Held;
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    state_ = State::Busy;
  } else {
    logParts("Folder lock: cannot lock ", shown(file_), ": ", std::strerror(error));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file ends the lock
}

#endif

}  // namespace zop
