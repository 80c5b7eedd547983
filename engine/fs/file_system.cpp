#include "engine/fs/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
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

bool FileSystem::WriteAllBytes(const fs::path& path, std::string_view bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  auto fail = [&](int code) {
    const std::string why = "cannot write " + path.string() + ": " + std::strerror(code);
    if (error)
      *error = why;
    else
      Log::Warning("FileSystem: " + why);
    return false;
  };
  // Hidden and unique per process and call, so it never collides with a real file name.
  fs::path temp = path.parent_path() /
                  ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int code = errno;
    ::unlink(temp.c_str());
    return fail(code);
  }
  // Make the rename itself durable.
  int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> FileSystem::ReadAllBytes(const fs::path& path) { return ReadTextFile(path); }

bool FileSystem::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::CreateDirectory(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

}  // namespace engine
