#pragma once
// KivWebRequests: GET requests run as routines on a hidden persistent component (created on first
// use, so they survive scene loads) and reported through callbacks on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class KivWebRequests : public engine::Behaviour {
 public:
  using ErrorCallback = std::function<void(const std::string& error)>;
  static constexpr size_t kHtmlPrefixLength = 80;

  static KivWebRequests* Instance();

  // The first 80 characters of the page at resource, or "" when the request fails, its status is
  // outside 200..298 or the body is empty. Answered later, never within the call, so a slow
  // network never holds a frame.
  static void GetHtmlFromUrl(std::string resource, std::function<void(const std::string& html)> onDone);
  static void Get(std::string url, ErrorCallback onError, std::function<void(const std::string& body)> onSuccess);
  // The image's encoded bytes; the renderer decodes them.
  static void GetTexture(std::string url, ErrorCallback onError,
                         std::function<void(std::shared_ptr<const std::string> texture)> onSuccess);
  // Downloads a video to the persistent data folder under name (a plain file name) and reports its path.
  static void GetVideo(std::string name, std::string url, ErrorCallback onError,
                       std::function<void(const std::string& path)> onSuccess);

 private:
  struct Answer {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
  };
  static void Run(std::string url, std::function<void(Answer&)> onDone);
  static engine::Routine Request(std::string url, std::function<void(Answer&)> onDone);
};

}  // namespace game
