#pragma once
// A lock on a folder, held for as long as the object lives, so that two copies of the game
// never write the same saved state. It is the operating system's lock on a file in the folder,
// not the file's existence: it ends with the process that holds it, so a copy that crashed
// leaves nothing that blocks the next one.
#include <filesystem>

namespace zop {

class FolderLock final {
 public:
  enum class State {
    Held,       ///< this process holds the lock
    Busy,       ///< another process holds it
    Unavailable ///< the folder offers no lock (not writable, no locking on its file system)
  };

  /// Tries once, without waiting, to lock `folder` through its lock file.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  /// The lock file (it stays in the folder after the lock ends).
  const std::filesystem::path& file() const { return file_; }

  /// Name of the lock file inside the folder.
  static constexpr const char* kFileName = "zop.lock";

 private:
  std::filesystem::path file_;
  State state_ = State::Unavailable;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace zop
