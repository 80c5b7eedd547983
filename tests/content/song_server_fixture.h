#pragma once
// The game's own song server on 127.0.0.1 (a free port), serving the folder of downloadable songs
// the build generates, for as long as the object lives.
#include <string>
#include <thread>

#include "tools/song_server/song_server.h"

namespace tt::test {

class LocalSongServer {
 public:
  LocalSongServer() : _server(std::string(TT_BINARY_DIR) + "/songserver", [](const std::string&) {}) {
    std::string error;
    _port = _server.Bind("127.0.0.1", 0, error);
    if (_port > 0) _thread = std::thread([this] { _server.Listen(); });
  }
  ~LocalSongServer() {
    _server.Stop();
    if (_thread.joinable()) _thread.join();
  }
  bool ok() const { return _port > 0; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

 private:
  tools::SongServer _server;
  std::thread _thread;
  int _port = -1;
};

}  // namespace tt::test
