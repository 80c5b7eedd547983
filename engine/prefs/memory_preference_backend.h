#pragma once
// MemoryPreferenceBackend: preferences that last as long as the process (tests, and the fallback
// when the preference file cannot be used).
#include <map>

#include "engine/prefs/preference_backend.h"

namespace engine {

class MemoryPreferenceBackend final : public PreferenceBackend {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  bool persistent() const override { return false; }

 private:
  std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace engine
