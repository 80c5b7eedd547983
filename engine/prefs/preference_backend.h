#pragma once
// PreferenceBackend: where the preference store keeps its entries (a file or memory). Every entry
// is text; the store's int and float entries are text in a locale-independent form.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  // True once the value is stored (for a file: durable, it survives the process being killed).
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual bool Delete(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  virtual bool persistent() const = 0;
};

}  // namespace engine
