// `tempotrail serve DIR [--port P] [--host H] [--web BUILD]`: the song server, until Ctrl+C or
// SIGTERM; with --web it also serves the web build (scripts/web), so the page and the songs it
// downloads share one origin.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/commands.h"
#include "tools/song_server/song_server.h"

namespace app {

int RunServe(const Args& args) {
  std::string dir, web, host = "127.0.0.1";
  long long port = 8765;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--port" || a == "--host" || a == "--web") {
      if (i + 1 >= args.size()) return UsageError("option '" + a + "' needs a value");
      const std::string& value = args[++i];
      if (a == "--host" || a == "--web") {
        (a == "--host" ? host : web) = value;
        continue;
      }
      auto p = ParseInteger(value);
      if (!p || *p < 0 || *p > 65535) return UsageError("--port takes a port number 0-65535, not '" + value + "'");
      port = *p;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else if (dir.empty()) {
      dir = a;
    } else {
      return UsageError("serve takes one folder, not also '" + a + "'");
    }
  }
  if (dir.empty()) return UsageError("serve needs the folder of song packages");
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return UsageError("'" + dir + "' is not a folder");
  if (!web.empty() && !std::filesystem::is_regular_file(std::filesystem::path(web) / "index.html", ec))
    return UsageError("'" + web + "' holds no web build (no index.html): run scripts/web");

  // Stop on Ctrl+C or SIGTERM: the signals are taken by a thread of their own, as a signal handler
  // may not stop the server safely.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that hangs up mid-answer must not end the server.
  signal(SIGPIPE, SIG_IGN);

  tools::SongServer server(dir, [](const std::string& line) {
    std::printf("serve: %s\n", line.c_str());
    std::fflush(stdout);
  });
  if (!web.empty()) server.ServeWebBuild(web);
  std::string error;
  int bound = server.Bind(host, static_cast<int>(port), error);
  if (bound < 0) {
    std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
    return 1;
  }
  // An IPv6 address goes in brackets in a URL.
  const std::string urlHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::printf("serve: %s at http://%s:%d/ (Ctrl+C to stop)\n", std::filesystem::absolute(dir).c_str(),
              urlHost.c_str(), bound);
  std::fflush(stdout);
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  });
  server.Listen();
  // Listen also ends on its own (a socket error): wake the waiter so it can be joined.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  std::printf("serve: stopped\n");
  return 0;
}

}  // namespace app
