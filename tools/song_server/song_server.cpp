/*
 * Serves song packages, and optionally the files of a web build, over HTTP with libmicrohttpd.
 * Bind opens the socket, Listen starts the daemon and a watcher thread and then blocks, and Stop,
 * called from another thread, ends both. Each request goes through OnRequest, which decodes the
 * path, lets Answer pick a file by Resolve or ResolveWeb and queue the response, and logs one
 * line. The connection table and the stop flag are shared between these threads under
 * State::mutex. A server that has been stopped cannot listen again, because the flag is never
 * cleared.
 */
#include "tools/song_server/song_server.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace tools {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Package addresses must end in this, whether or not the file on disk does.
constexpr std::string_view kAddressExtension = ".txt";
// Bounds the request header a connection may send (the library answers 431 beyond it).
constexpr size_t kConnectionMemory = 16 * 1024;

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Request paths come from anyone: keep control characters out of the log.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // A newline in a path becomes the four characters \x0A, so one request cannot spread over
      // several log lines.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Percent-decoding that keeps every byte, NUL included, so Resolve sees what was asked for.
std::string Decode(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned value = 0;
    // An escape needs two hex digits after the sign: "%20" becomes a space, while "%zz" or a "%2"
    // at the end stays as it is. Decoding is done once, so "%252F" gives "%2F" and not a slash.
    if (raw[i] == '%' && i + 2 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(raw[i + 2])) && std::from_chars(raw.data() + i + 1, raw.data() + i + 3, value, 16).ptr == raw.data() + i + 3) {
      out += static_cast<char>(value);
      i += 2;
    } else {
      out += raw[i];
    }
  }
  return out;
}

// A regular file whose real location is directly inside folder (no symlink leading out).
bool IsServable(const fs::path& folder, const fs::path& candidate) {
  std::error_code ec;
  // This follows symlinks, so a link to a file outside passes here and is caught by the comparison
  // of real locations below.
  if (!fs::is_regular_file(candidate, ec)) return false;
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return false;
  // The folder is resolved too; if it is reached through a symlink itself, its plain path would
  // never equal the real parent.
  fs::path root = fs::canonical(folder, ec);
  return !ec && real.parent_path() == root;
}

// The numeric address of the client, without a name lookup that could stall the calling thread, or
// "?" when it is not known.
std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  const sockaddr* addr = info->client_addr;
  char host[NI_MAXHOST] = "?";
  const socklen_t len = addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  ::getnameinfo(addr, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST);
  return host;
}

// The one byte range of a Range header ("bytes=a-b", "bytes=a-", "bytes=-n") within a file of
// size bytes. None for no header or one we do not understand (the whole file is sent).
struct ByteRange {
  // When satisfiable is false the other fields mean nothing, and Answer replies 416.
  uint64_t from = 0, length = 0;
  bool satisfiable = true;
};
// For a file of 1000 bytes, "bytes=100-199" gives from 100 and length 100, "bytes=900-" and
// "bytes=-100" both give from 900 and length 100, and "bytes=0-5000" is cut to the whole file.
// "bytes=1000-" starts past the end and is unsatisfiable, while "bytes=5-2" is malformed and gives
// none.
std::optional<ByteRange> ParseRange(const char* header, uint64_t size) {
  if (!header) return std::nullopt;
  std::string_view v(header);
  if (v.substr(0, 6) != "bytes=") return std::nullopt;
  v.remove_prefix(6);
  const size_t dash = v.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  // The whole text has to be digits. An empty one or trailing characters fail, so a list such as
  // "0-1,5-6" gives no range here and is refused by Answer's search for a comma.
  auto number = [](std::string_view s, uint64_t& out) {
    return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), out).ptr == s.data() + s.size();
  };
  uint64_t a = 0, b = 0;
  const std::string_view first = v.substr(0, dash), last = v.substr(dash + 1);
  if (first.empty()) {  // the last b bytes
    if (!number(last, b)) return std::nullopt;
    if (b == 0) return ByteRange{0, 0, false};
    // Without this clamp a suffix longer than the file would make size - b wrap around.
    b = std::min(b, size);
    return ByteRange{size - b, b, size > 0};
  }
  if (!number(first, a) || (!last.empty() && !number(last, b)) || (!last.empty() && b < a)) return std::nullopt;
  if (a >= size) return ByteRange{0, 0, false};
  // The last position is inclusive, hence the + 1 in the length. Here a < size, so size is at
  // least 1 and size - 1 cannot wrap.
  const uint64_t end = last.empty() ? size - 1 : std::min(b, size - 1);
  return ByteRange{a, end - a + 1, true};
}

// With no bytes to send there is nothing for the library to copy or free.
MHD_Response* EmptyResponse() { return MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT); }

}  // namespace

// What the daemon's callbacks share. Connections still sending their request header are watched
// by a thread of their own: the library's time-out is per read, so a client trickling a byte at a
// time would otherwise hold its connection for ever.
struct SongServer::State {
  struct Watched {
    // Set to -1 once the watcher has shut the socket down, which keeps it from doing so again.
    int fd = -1;
    Clock::time_point deadline;
    bool headerDone = false;
  };

  fs::path folder;
  fs::path web;  // the web build beside the songs; empty: songs only
  LogFn log;
  Limits limits;
  // Owned here from Bind until the daemon is stopped, which closes it; -1 when there is none to
  // close.
  int socket = -1;
  MHD_Daemon* daemon = nullptr;

  // Guards stopping and watched. The library's callbacks take it, so it must not be held while
  // waiting for the daemon to stop.
  std::mutex mutex;
  // Wakes both Listen and the watcher when stopping is set.
  std::condition_variable changed;
  bool stopping = false;
  std::map<MHD_Connection*, Watched> watched;
  std::thread watcher;

  void Log(const std::string& line) {
    if (log) log(line);
  }

  // Walks the table at least every 50 ms or so and cuts connections whose deadline has passed, so
  // a limit of 1.5 seconds takes effect at about 1.55 at the latest. The mutex is held throughout
  // a pass, which keeps OnConnection from erasing an entry under the loop. Log is called with it
  // held, so the log callback must not call Stop.
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
      changed.wait_for(lock, std::chrono::milliseconds(50));
      const auto now = Clock::now();
      for (auto& [connection, w] : watched) {
        if (w.headerDone || w.fd < 0 || now < w.deadline) continue;
        // The library then sees the connection end and closes it; the entry goes with it.
        ::shutdown(w.fd, SHUT_RDWR);
        w.fd = -1;
        Log(ClientAddress(connection) + " dropped: no whole request header in time");
      }
    }
  }

  // The library calls this when a connection opens and again when it closes. The deadline starts
  // at opening and not at the first byte, so a client that sends nothing is covered as well.
  static void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
    auto* self = static_cast<State*>(cls);
    std::lock_guard<std::mutex> lock(self->mutex);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      self->watched.erase(connection);
      return;
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    // The limit may be a fraction of a second, so it is converted from a floating-point duration
    // to the clock's own ticks.
    const auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(self->limits.headerSeconds));
    self->watched[connection] = Watched{info ? info->connect_fd : -1, Clock::now() + wait, false};
  }

  // The library calls this only when the request header is complete, so the entry is marked done
  // first and the watcher leaves a slow download alone.
  static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char*, size_t*, void**) {
    auto* self = static_cast<State*>(cls);
    {
      // Held for the mark only; file access and logging below run without it, so they do not hold
      // up the watcher.
      std::lock_guard<std::mutex> lock(self->mutex);
      if (auto it = self->watched.find(connection); it != self->watched.end()) it->second.headerDone = true;
    }
    // KeepEscaped leaves the address undecoded, so this is the only place where escapes are
    // resolved.
    const std::string path = Decode(url ? url : "");
    uint64_t bytes = 0;
    const unsigned status = self->Answer(connection, method ? method : "", path, bytes);
    self->Log(ClientAddress(connection) + " " + (method ? method : "") + " \"" + Printable(path) + "\" -> " +
              std::to_string(status) + " (" + std::to_string(bytes) + " bytes)");
    // MHD_NO tells the library to drop the connection, as no answer was queued for it.
    return status ? MHD_YES : MHD_NO;
  }

  // Queues the answer; returns its status (0 when none could be queued) and the body's size.
  unsigned Answer(MHD_Connection* connection, std::string_view method, const std::string& path, uint64_t& bytes) {
    unsigned status = MHD_HTTP_OK;
    MHD_Response* response = nullptr;
    const char* rangeHeader = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_RANGE);
    // Songs come first: a package wins over a web file of the same address. Other methods look up
    // no file at all and get 405 below.
    auto file = method == "GET" ? SongServer::Resolve(folder, path) : std::nullopt;
    const char* type = "application/octet-stream";
    bool gzipped = false;
    if (!file && method == "GET" && !web.empty()) {
      const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING);
      file = SongServer::ResolveWeb(web, path, accept && std::string_view(accept).find("gzip") != std::string_view::npos,
                                    gzipped);
      // The packed file ends in ".gz", which has no type of its own. Its stem restores the
      // original name, so "tempotrail.js.gz" is sent as JavaScript.
      if (file) type = SongServer::ContentType(gzipped ? file->stem() : *file);
    }
    std::error_code ec;
    // For a packed file this is the packed size, so ranges count the bytes as sent.
    const uint64_t size = file ? fs::file_size(*file, ec) : 0;
    const int fd = file && !ec ? ::open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    const auto range = fd >= 0 ? ParseRange(rangeHeader, size) : std::nullopt;
    if (method != "GET") {
      status = MHD_HTTP_METHOD_NOT_ALLOWED;
    } else if (!file) {
      status = MHD_HTTP_NOT_FOUND;
    } else if (fd < 0) {
      status = MHD_HTTP_INTERNAL_SERVER_ERROR;
    } else if ((rangeHeader && std::string_view(rangeHeader).find(',') != std::string_view::npos) ||
               (range && !range->satisfiable)) {
      // One range or none: many would make an answer many times the file's size.
      status = MHD_HTTP_RANGE_NOT_SATISFIABLE;
    }
    if (status == MHD_HTTP_OK) {
      // Streamed from the file as the client takes it, never read whole.
      const uint64_t from = range ? range->from : 0;
      bytes = range ? range->length : size;
      // The response now owns the descriptor and closes it when destroyed. The error branch
      // creates no such response and has to close the file itself.
      response = MHD_create_response_from_fd_at_offset64(bytes, fd, from);
      if (range) {
        status = MHD_HTTP_PARTIAL_CONTENT;
        // A satisfiable range has at least one byte, so the end is never before the start. Bytes
        // 100 to 199 of a 1 MiB file read "bytes 100-199/1048576".
        const std::string contentRange = "bytes " + std::to_string(from) + "-" + std::to_string(from + bytes - 1) +
                                         "/" + std::to_string(size);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, contentRange.c_str());
      }
      MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
      // The same address may be answered packed or plain depending on what the client accepts, so
      // caches must keep the two apart. Untyped files, the songs among them, are never packed and
      // need no such header.
      if (!web.empty() && type != std::string_view("application/octet-stream"))
        MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, MHD_HTTP_HEADER_ACCEPT_ENCODING);
      if (gzipped) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip");
      MHD_add_response_header(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
    } else {
      if (fd >= 0) ::close(fd);
      response = EmptyResponse();
      if (status == MHD_HTTP_METHOD_NOT_ALLOWED) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET");
      if (status == MHD_HTTP_RANGE_NOT_SATISFIABLE) {
        // Tells the client the real size, so it can ask again for a range that exists.
        const std::string star = "bytes */" + std::to_string(size);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, star.c_str());
      }
    }
    if (!response) return 0;
    // One request per connection, so every request header falls under the deadline.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    // Gives up our own reference only; a queued response is kept by the library until it has been
    // sent.
    MHD_destroy_response(response);
    return queued == MHD_YES ? status : 0;
  }

  // Leaves the path as it came; Decode keeps the bytes the library's decoding would cut at a NUL.
  static size_t KeepEscaped(void*, MHD_Connection*, char* s) { return std::strlen(s); }
};

SongServer::SongServer(fs::path folder, LogFn log, Limits limits) : _folder(std::move(folder)), _state(std::make_unique<State>()) {
  _state->folder = _folder;
  _state->limits = limits;
  if (log) {
    // One line at a time, from the daemon's thread and the watcher's.
    _state->log = [log = std::move(log), mutex = std::make_shared<std::mutex>()](const std::string& line) {
      std::lock_guard<std::mutex> lock(*mutex);
      log(line);
    };
  }
}

SongServer::~SongServer() {
  Stop();
  // Only closes a socket that no daemon took over; Stop sets it to -1 after the daemon has closed
  // it.
  if (_state->socket >= 0) ::close(_state->socket);
}

// Returns the real port, which matters when port 0 asked the system to choose one, or -1 with the
// reason in error. The message is written up front and cleared only on success, so each early
// return already carries it. Only the first address found is tried.
int SongServer::Bind(const std::string& host, int port, std::string& error) {
  error = "cannot listen on " + host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // With an empty host, AI_PASSIVE gives the wildcard address, so the server listens on all
  // interfaces.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return -1;
  int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  // SO_REUSEADDR only (no SO_REUSEPORT), so a second server on a busy port fails instead of sharing it.
  int yes = 1;
  if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Listening starts here, so clients can connect at once and wait in the backlog until Listen
  // starts the daemon.
  const bool ok = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 128) == 0;
  ::freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  if (!ok || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  _state->socket = fd;
  error.clear();
  return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// Blocks until Stop. It returns at once when Bind did not succeed, when Stop came first or when
// the daemon cannot start.
void SongServer::Listen() {
  State& s = *_state;
  if (s.socket < 0) return;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.stopping) return;
  }
  // The library takes whole seconds, so the limit is rounded up: 1.2 gives 2 and 3.0 stays 3. It
  // is at least 1, because 0 would switch the time-out off.
  const auto seconds = static_cast<unsigned>(std::max(1.0, s.limits.headerSeconds + 0.999));
  s.daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr, nullptr, &State::OnRequest, &s,
      MHD_OPTION_LISTEN_SOCKET, s.socket, MHD_OPTION_CONNECTION_TIMEOUT, seconds,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, s.limits.connectionsPerClient)),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, s.limits.connections)),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_NOTIFY_CONNECTION, &State::OnConnection, &s,
      MHD_OPTION_UNESCAPE_CALLBACK, &State::KeepEscaped, nullptr, MHD_OPTION_END);
  if (!s.daemon) {
    s.Log("the song server could not start");
    return;
  }
  s.watcher = std::thread([&s] { s.Watch(); });
  std::unique_lock<std::mutex> lock(s.mutex);
  // The condition is tested before waiting, so a Stop that came in the meantime is not missed.
  s.changed.wait(lock, [&s] { return s.stopping; });
}

// The flag is set first, which releases Listen and ends the watcher's loop. The watcher is joined
// before the daemon is stopped, as it uses the daemon's connections. The mutex is free again by
// then, since the watcher and the closing callbacks need it. A second call, such as the
// destructor's, finds nothing left to do.
void SongServer::Stop() {
  State& s = *_state;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
  }
  s.changed.notify_all();
  if (s.watcher.joinable()) s.watcher.join();
  if (s.daemon) {
    MHD_stop_daemon(s.daemon);
    s.daemon = nullptr;
    s.socket = -1;  // the daemon closed it
  }
}

// Maps a decoded path to a package: "/Neon Skyline.txt" tries the file "Neon Skyline.txt" and then
// "Neon Skyline". The path must be decoded already, or an escaped slash would not be seen by the
// checks below.
std::optional<fs::path> SongServer::Resolve(const fs::path& folder, std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string_view name = path.substr(1);
  // The length is given because a plain literal would end at the NUL and leave it out of the
  // search.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;
  if (!EndsWith(name, kAddressExtension)) return std::nullopt;
  std::string_view id = name.substr(0, name.size() - kAddressExtension.size());
  if (id.empty() || id == "." || id == "..") return std::nullopt;
  for (std::string_view candidate : {name, id}) {
    fs::path file = folder / std::string(candidate);
    if (IsServable(folder, file)) return file;
  }
  return std::nullopt;
}

// Call this before Listen: the daemon's thread reads the folder without a lock.
void SongServer::ServeWebBuild(fs::path folder) { _state->web = std::move(folder); }

// Finds a file directly inside the web folder, with "/" standing for index.html. When the client
// accepts gzip and the file has a known type, a ".gz" beside it is preferred, and gzipped tells
// the caller to label it so.
std::optional<fs::path> SongServer::ResolveWeb(const fs::path& folder, std::string_view path, bool acceptsGzip,
                                               bool& gzipped) {
  // Written before any return, so a refusal never leaves the caller's old value.
  gzipped = false;
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string name(path.substr(1));
  if (name.empty()) name = "index.html";
  // One file of the folder itself: no sub-folders, no hidden files.
  if (name[0] == '.' || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return std::nullopt;
  const fs::path file = folder / name;
  if (acceptsGzip && ContentType(file) != std::string_view("application/octet-stream")) {
    const fs::path packed = folder / (name + ".gz");
    // The packed file passes the same location check, so a ".gz" symlink leading out falls back to
    // the plain file.
    if (IsServable(folder, packed)) {
      gzipped = true;
      return packed;
    }
  }
  if (IsServable(folder, file)) return file;
  return std::nullopt;
}

// Looks at the last extension only and is case-sensitive. The fallback type also decides in
// ResolveWeb and Answer that a file is sent unpacked, so adding a type here lets its ".gz" be
// served too.
const char* SongServer::ContentType(const fs::path& file) {
  static const std::pair<std::string_view, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},         {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},         {".png", "image/png"},
      {".svg", "image/svg+xml"},             {".ico", "image/x-icon"},
      {".webmanifest", "application/manifest+json"}};
  const std::string ext = file.extension().string();
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

}  // namespace tools
