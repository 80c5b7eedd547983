/*
 * Passes web addresses to an installed handler, or logs them when there is none, and remembers the
 * last one accepted.
 */
#include "engine/sdk/url_opener.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}
std::string& Last() {
  static std::string last;
  return last;
}
}  // namespace

bool UrlOpener::Open(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    Log::Warning("Open URL refused (not a web address): " + std::string(url));
    return false;
  }
  Last() = std::string(url);
  if (Handler())
    Handler()(Last());
  else
    Log::Info("Open URL: " + Last());
  return true;
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> handler) { Handler() = std::move(handler); }

const std::string& UrlOpener::lastOpened() { return Last(); }

}  // namespace engine
