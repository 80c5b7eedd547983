#pragma once
// The game's own song server on 127.0.0.1 (a free port), serving a folder (by default the one of
// downloadable songs the build generates) for as long as the object lives.
#include <atomic>
#include <string>
#include <thread>

#include "tools/song_server/song_server.h"

namespace tt::test {

class LocalSongServer {
 public:
  static std::string ShippedFolder() { return std::string(TT_BINARY_DIR) + "/songserver"; }

  explicit LocalSongServer(const std::string& folder = ShippedFolder())
      : _server(folder, [this](const std::string&) { ++_requests; }) {
    std::string error;
    _port = _server.Bind("127.0.0.1", 0, error);
    if (_port > 0) _thread = std::thread([this] { _server.Listen(); });
  }
  ~LocalSongServer() {
    _server.Stop();
    if (_thread.joinable()) _thread.join();
  }
  bool ok() const { return _port > 0; }
  int RequestCount() const { return _requests.load(); }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

 private:
  tools::SongServer _server;
  std::thread _thread;
  int _port = -1;
  std::atomic<int> _requests{0};
};

}  // namespace tt::test
