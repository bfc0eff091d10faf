/*
 * Reads and replaces one small secret file, with a POSIX and a Windows implementation chosen at
 * compile time. Reading checks the type and size before it takes in the content. Writing fills a
 * temporary file beside the target, forces it to the disk and renames it into place, removing the
 * temporary file when a step fails. Log lines carry the path and the system's error, not the
 * content.
 */
#include "engine/platform/SecretFile.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

// Far more than any secret: a larger file is not one.
constexpr size_t kMaxSecretFile = 4096;

std::string shown(const fs::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

// Must run right after the failed call, before another one changes errno.
std::string lastError() { return std::generic_category().message(errno); }

#ifndef _WIN32
// Makes a finished rename survive a power cut. Errors are ignored because the new file already has
// its name.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

}  // namespace

#ifndef _WIN32

std::optional<std::string> readSecretFile(const fs::path& file) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the open
  // descriptor, so they concern the same file that is then read, even if the name is changed
  // meanwhile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // A missing file is the normal state before the first write and is not logged.
    if (errno != ENOENT) logParts("Secret file: cannot read ", shown(file), ": ", lastError());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxSecretFile) {
    logParts("Secret file: ", shown(file), " is not a small plain file");
    ::close(fd);
    return std::nullopt;
  }
  // The mask covers the bits of group and others: mode 0644 leaves 044, so the file is set to
  // 0600. If that fails it is logged and the content is still read.
  if ((info.st_mode & 077) != 0) {
    if (::fchmod(fd, 0600) == 0) logParts("Secret file: ", shown(file), " was readable by others; now it is not");
    else logParts("Secret file: cannot make ", shown(file), " private: ", lastError());
  }
  std::string content;
  char buf[1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      logParts("Secret file: cannot read ", shown(file), ": ", lastError());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
    // The file may have grown since fstat(). Stopping here bounds the buffer to 4096 bytes plus
    // one read of 1024.
    if (content.size() > kMaxSecretFile) break;
  }
  ::close(fd);
  if (content.size() > kMaxSecretFile) return std::nullopt;
  return content;
}

bool writeSecretFile(const fs::path& file, std::string_view content) {
  std::random_device entropy;
  // Beside the target, so the rename stays on one file system. O_EXCL below makes creation fail if
  // the random name exists already.
  const fs::path tmp = fs::path(file).concat(".tmp-" + std::to_string(entropy()) + std::to_string(entropy()));
  // Private from its first byte: the mode is set at creation, not after the write.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    logParts("Secret file: cannot create ", shown(tmp), ": ", lastError());
    return false;
  }
  // The umask can take bits away from the mode given to open(); this sets it to exactly 0600.
  bool ok = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; ok && done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // Kept now because close() may change errno. It stays empty when close() is the first step to
  // fail, and the log line below then reads errno itself.
  std::string problem = ok ? "" : lastError();
  ok = ::close(fd) == 0 && ok;
  // Only a file that was written, synced and closed without error may replace the old one.
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    problem = lastError();
  }
  if (!ok) {
    logParts("Secret file: cannot write ", shown(file), ": ", problem.empty() ? lastError() : problem);
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(file.parent_path());
  return true;
}

#else

// Windows keeps a user's profile folder private already; the file is written whole the same way.
std::optional<std::string> readSecretFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxSecretFile) {
    logParts("Secret file: ", shown(file), " is not a small plain file");
    return std::nullopt;
  }
  FILE* f = _wfopen(file.c_str(), L"rb");
  if (!f) return std::nullopt;
  std::string content(static_cast<size_t>(size), '\0');
  const size_t n = std::fread(content.data(), 1, content.size(), f);
  std::fclose(f);
  // Cuts the buffer to what was really read, in case the file shrank after it was sized.
  content.resize(n);
  return content;
}

bool writeSecretFile(const fs::path& file, std::string_view content) {
  std::random_device entropy;
  const fs::path tmp = fs::path(file).concat(L".tmp-" + std::to_wstring(entropy()));
  // The "x" makes opening fail if the name is taken, instead of overwriting that file.
  FILE* f = _wfopen(tmp.c_str(), L"wbx");
  bool ok = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // Testing `f` first keeps the calls off a null handle, and `ok` comes last so that an earlier
  // failed write is not forgotten.
  ok = f && std::fflush(f) == 0 && _commit(_fileno(f)) == 0 && ok;
  if (f) ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(tmp, file, ec);
  if (!ok || ec) {
    logParts("Secret file: cannot write ", shown(file));
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

#endif

}  // namespace zop
