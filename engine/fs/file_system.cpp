/*
 * Reads and writes whole files so that a reader finds either the old content or the new, never a
 * part. Writes go to a temporary in the target's folder, are synced, and are then renamed over the
 * target, after which the folder is synced too. Temporaries carry their writer's PID, which lets
 * RemoveStaleTemporaries delete those whose process is gone.
 */
#include "engine/fs/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif
#include "engine/core/resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& PersistentPath() {
  static fs::path path;
  return path;
}
fs::path& StreamingPath() {
  static fs::path path;
  return path;
}

// write may take only part of the bytes or be interrupted by a signal, so it is repeated from
// where it stopped. A result of 0 counts as failure, which avoids looping forever.
bool WriteFully(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

void FileSystem::SetPersistentDataPath(fs::path path) { PersistentPath() = std::move(path); }
void FileSystem::SetStreamingAssetsPath(fs::path path) { StreamingPath() = std::move(path); }
const fs::path& FileSystem::persistentDataPath() { return PersistentPath(); }
const fs::path& FileSystem::streamingAssetsPath() { return StreamingPath(); }

bool FileSystem::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// In process 4312 the first call for data/save.json gives data/.save.json.tmp4312-0. WriterOf
// parses this form, so the two must change together.
fs::path FileSystem::TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  // Hidden and unique per process and call, so it never collides with a real file name.
  return path.parent_path() / ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++));
}

namespace {
void SyncFolderOf(const fs::path& path) {
  // A bare file name has an empty parent path, which means the current folder. A failure here is
  // not reported.
  int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#ifdef __EMSCRIPTEN__
  web::PersistSoon();  // in the browser a file is kept only once the folder is synced
#endif
}

// The PID of a temporary's writer, from ".NAME.tmpPID-N"; 0 when the name is not one.
pid_t WriterOf(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t dash = name.rfind('-');
  // Searching backwards from the dash finds the last ".tmp", so a NAME containing one still
  // parses: ".save.json.tmp4312-7" gives 4312.
  const size_t tmp = name.rfind(".tmp", dash);
  if (dash == std::string::npos || tmp == std::string::npos || tmp == 0 || dash + 1 == name.size()) return 0;
  auto digits = [](std::string_view v) { return !v.empty() && v.find_first_not_of("0123456789") == v.npos; };
  const std::string_view pid = std::string_view(name).substr(tmp + 4, dash - tmp - 4);
  // Nine digits at most keep the number within a 32-bit pid_t.
  if (!digits(pid) || !digits(std::string_view(name).substr(dash + 1)) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only checks the process; EPERM means that it exists but belongs to
// another user.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

std::string SizeText(uint64_t bytes) {
  // The shift rounds down: 1572864 bytes read as "1 MB".
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}
}  // namespace

bool FileSystem::WriteAllBytes(const fs::path& path, std::string_view bytes, std::string* error) {
  auto fail = [&](int code) {
    const std::string why = "cannot write " + path.string() + ": " + std::strerror(code);
    if (error)
      *error = why;
    else
      Log::Warning("FileSystem: " + why);
    return false;
  };
  const fs::path temp = TemporaryPathFor(path);
  // O_EXCL makes the open fail rather than reuse an existing file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    // Saved first, because unlink may overwrite errno.
    const int code = errno;
    ::unlink(temp.c_str());
    return fail(code);
  }
  SyncFolderOf(path);  // makes the rename itself durable
  return true;
}

// The temporary must be on the same file system as path, as rename cannot cross over. It is synced
// before the rename so that the new name does not point to unwritten data; on failure it is not
// removed.
bool FileSystem::MoveIntoPlace(const fs::path& temporary, const fs::path& path, std::string* error) {
  int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    const std::string why = "cannot write " + path.string() + ": " + std::strerror(errno);
    if (error)
      *error = why;
    else
      Log::Warning("FileSystem: " + why);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

int FileSystem::RemoveStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const pid_t writer = WriterOf(it->path().filename().string());
    // Files of running processes, this one included, are kept, as they may still be in use.
    if (writer <= 0 || IsRunning(writer) || !it->is_regular_file(ec)) continue;
    if (fs::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

// why must be empty on entry: any text in it at the end counts as failure. A file of exactly
// maxBytes is accepted.
std::optional<std::string> FileSystem::ReadRegularFile(const fs::path& path, uint64_t maxBytes, std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    why = "does not exist";
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    why = "is a folder";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    why = "is not a regular file";
    return std::nullopt;
  }
  const uint64_t size = fs::file_size(path, ec);
  // If the size cannot be read, the check in the loop still enforces the limit.
  if (!ec && size > maxBytes) {
    why = "is larger than " + SizeText(maxBytes);
    return std::nullopt;
  }
  // O_NONBLOCK: should the file be swapped for a FIFO after the check, the open still returns.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = "cannot be read";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) why = "cannot be read";
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) {  // it grew while being read
      why = "is larger than " + SizeText(maxBytes);
      break;
    }
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::string> FileSystem::ReadAllBytes(const fs::path& path) { return ReadTextFile(path); }

bool FileSystem::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
#ifdef __EMSCRIPTEN__
  web::PersistSoon();
#endif
  // True means that nothing is left at path, so deleting a missing file succeeds. symlink_status
  // does not follow links, so a dangling link still counts as present.
  return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::CreateDirectory(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Asks for the outcome, because create_directories returns false for a folder that already
  // exists.
  return fs::is_directory(path, ec);
}

}  // namespace engine
