#pragma once
// SongServer: answers GET requests for the song packages of one folder under the names the
// catalogue's addresses use: "<asset id>.txt" for the package file "<asset id>" (a demo is
// "<asset id> - demo.txt" for "<asset id> - demo"). A file stored under the address name itself is
// served as well, so a folder laid out for a plain static server works too. Nothing outside the
// folder is ever served; every request gets one log line.
// Files are streamed, never buffered whole; a request may ask for one byte range, not several. A
// client gets a few connections at a time and a few seconds to send its request header, so slow or
// greedy clients cannot hold every worker. For many players, serve the folder with a static web
// server instead (deploy/nginx). With a web build beside them, the game's page is served too.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>


namespace tools {

class SongServer {
 public:
  using LogFn = std::function<void(const std::string& line)>;

  struct Limits {
    double headerSeconds = 5;      // from accepting a connection to the end of its request header
    int connectionsPerClient = 4;  // open at once from one address; more are closed at once
    int connections = 512;         // open at once in all
  };

  SongServer(std::filesystem::path folder, LogFn log) : SongServer(std::move(folder), std::move(log), Limits{}) {}
  SongServer(std::filesystem::path folder, LogFn log, Limits limits);
  ~SongServer();

  // Binds host:port (0 picks a free port). Returns the port, or -1 with error set.
  int Bind(const std::string& host, int port, std::string& error);
  // Serves until Stop (from another thread); call after Bind.
  void Listen();
  void Stop();

  // Also serves the files of a web build (scripts/web), "/" being its index.html, with their
  // content types; a file's ".gz" beside it is sent instead to a client that takes gzip. Before Listen.
  void ServeWebBuild(std::filesystem::path folder);

  // The file of folder that answers a decoded request path, or nullopt.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder, std::string_view path);
  // The web build's file for a decoded request path, or nullopt; gzipped tells the ".gz" was taken.
  static std::optional<std::filesystem::path> ResolveWeb(const std::filesystem::path& folder, std::string_view path,
                                                         bool acceptsGzip, bool& gzipped);
  // The Content-Type for a file name ("application/wasm" for .wasm...).
  static const char* ContentType(const std::filesystem::path& file);

 private:
  std::filesystem::path _folder;
  struct State;  // the running daemon and what its callbacks share
  std::unique_ptr<State> _state;
};

}  // namespace tools
