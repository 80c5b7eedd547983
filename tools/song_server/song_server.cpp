#include "tools/song_server/song_server.h"

#include <httplib.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAddressExtension = ".txt";

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Request paths come from anyone: keep control characters out of the log.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A regular file whose real location is directly inside folder (no symlink leading out).
bool IsServable(const fs::path& folder, const fs::path& candidate) {
  std::error_code ec;
  if (!fs::is_regular_file(candidate, ec)) return false;
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return false;
  fs::path root = fs::canonical(folder, ec);
  return !ec && real.parent_path() == root;
}

}  // namespace

SongServer::SongServer(fs::path folder, LogFn log)
    : _folder(std::move(folder)), _log(std::move(log)), _server(std::make_unique<httplib::Server>()) {
  auto logMutex = std::make_shared<std::mutex>();
  // Without the library's SO_REUSEPORT, so a second server on a busy port fails instead of sharing it.
  _server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  _server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.method == "GET") return httplib::Server::HandlerResponse::Unhandled;
    res.status = 405;
    res.set_header("Allow", "GET");
    return httplib::Server::HandlerResponse::Handled;
  });
  _server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    auto file = Resolve(_folder, req.path);
    if (!file) {
      res.status = 404;
      return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in) {
      res.status = 500;
      return;
    }
    res.set_content(body.str(), "application/octet-stream");
  });
  _server->set_logger([this, logMutex](const httplib::Request& req, const httplib::Response& res) {
    std::string line = req.remote_addr + " " + req.method + " \"" + Printable(req.path) + "\" -> " +
                       std::to_string(res.status) + " (" + std::to_string(res.body.size()) + " bytes)";
    std::lock_guard<std::mutex> lock(*logMutex);
    if (_log) _log(line);
  });
}

SongServer::~SongServer() { Stop(); }

int SongServer::Bind(const std::string& host, int port, std::string& error) {
  int bound = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port);
    return -1;
  }
  return bound;
}

void SongServer::Listen() { _server->listen_after_bind(); }

void SongServer::Stop() {
  if (_server) _server->stop();
}

std::optional<fs::path> SongServer::Resolve(const fs::path& folder, std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string_view name = path.substr(1);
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

}  // namespace tools
