#pragma once
// UrlOpener: opens a web address outside the game (a store page, a promoted game). The front end
// installs the platform's opener; until then the request is logged. Only http and https
// addresses are passed on, so a stored or downloaded link cannot start another kind of handler.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  // Returns whether the address was passed on.
  static bool Open(std::string_view url);
  static void SetHandler(std::function<void(const std::string&)> handler);
  static const std::string& lastOpened();
};

}  // namespace engine
