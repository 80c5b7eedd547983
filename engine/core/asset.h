#pragma once
// Asset: something loaded from a package (a text, an audio clip). Shared by its holders; the
// package that loaded it marks it unloaded when the package is unloaded with its assets.
#include <string>

namespace engine {

class Asset {
 public:
  explicit Asset(std::string name) : _name(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& name() const { return _name; }
  // False once its package was unloaded together with its assets.
  bool isLoaded() const { return _loaded; }
  void MarkUnloaded() { _loaded = false; }

 private:
  std::string _name;
  bool _loaded = true;
};

// The text of a package entry, as bytes.
class TextAsset final : public Asset {
 public:
  TextAsset(std::string name, std::string text) : Asset(std::move(name)), _text(std::move(text)) {}
  const std::string& text() const { return _text; }

 private:
  std::string _text;
};

}  // namespace engine
