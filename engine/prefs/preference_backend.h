#pragma once
// PreferenceBackend: where the preference store keeps its entries (a file or memory). Every entry
// is text; the store's int and float entries are text in a locale-independent form.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Sets (a value) or deletes (none) each key in order, all or nothing: one transaction for a file.
  using Write = std::pair<std::string, std::optional<std::string>>;
  virtual bool Apply(const std::vector<Write>& writes) {
    bool ok = true;
    for (const auto& [key, value] : writes) ok = (value ? Set(key, *value) : Delete(key)) && ok;
    return ok;
  }
};

}  // namespace engine
