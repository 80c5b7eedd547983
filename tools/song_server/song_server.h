#pragma once
// SongServer: answers GET requests for the song packages of one folder under the names the
// catalogue's addresses use: "<asset id>.txt" for the package file "<asset id>" (a demo is
// "<asset id> - demo.txt" for "<asset id> - demo"). A file stored under the address name itself is
// served as well, so a folder laid out for a plain static server works too. Nothing outside the
// folder is ever served; every request gets one log line.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace tools {

class SongServer {
 public:
  using LogFn = std::function<void(const std::string& line)>;

  SongServer(std::filesystem::path folder, LogFn log);
  ~SongServer();

  // Binds host:port (0 picks a free port). Returns the port, or -1 with error set.
  int Bind(const std::string& host, int port, std::string& error);
  // Serves until Stop; call after Bind.
  void Listen();
  void Stop();

  // The file of folder that answers a decoded request path, or nullopt.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder, std::string_view path);

 private:
  std::filesystem::path _folder;
  LogFn _log;
  std::unique_ptr<httplib::Server> _server;
};

}  // namespace tools
