#pragma once
// AssetBundle: a song package (a zip archive holding one audio file and one text) opened and
// loaded off the main thread. Opening reads and checks the archive (a zip, a text entry and an
// audio entry whose header decodes); loading makes a TextAsset of each text entry and an AudioClip
// of each audio entry (songs streamed from the entry's bytes, short sounds decoded). Entry names only name assets; nothing is ever written from them.
//
//   auto open = AssetBundle::LoadFromFileAsync(path);   // completes on the main thread
//   ... open->assetBundle() (null when the file cannot be opened), open->error()
//   auto load = bundle->LoadAllAssetsAsync();           // load->allAssets()
//   auto done = bundle->UnloadAsync(true);              // with its loaded assets
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/async_operation.h"

namespace engine {

class AssetBundle;
struct BundleJob;

class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  // Null when the package could not be opened.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return _bundle; }
  const std::string& error() const { return _error; }

 private:
  friend class BundleJobs;
  std::shared_ptr<AssetBundle> _bundle;
  std::string _error;
};

class AssetBundleRequest final : public AsyncOperation {
 public:
  const std::vector<std::shared_ptr<Asset>>& allAssets() const { return _assets; }

 private:
  friend class BundleJobs;
  std::vector<std::shared_ptr<Asset>> _assets;
};

class AssetBundleUnloadOperation final : public AsyncOperation {
 private:
  friend class BundleJobs;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  struct Entry {
    std::string name;   // the entry's file name without folders or extension
    std::string bytes;  // uncompressed
    bool isAudio = false;
  };

  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
  // The same for a package held in memory (one that could not be saved to disk).
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::string name,
                                                                       std::shared_ptr<const std::string> bytes);

  std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync();
  // unloadAllLoadedObjects: the assets loaded from it are marked unloaded as well.
  std::shared_ptr<AssetBundleUnloadOperation> UnloadAsync(bool unloadAllLoadedObjects);

  const std::string& name() const { return _name; }
  bool isUnloaded() const { return _unloaded; }
  std::vector<std::string> GetAllAssetNames() const;

  // Opens a package from its bytes on the calling thread (the worker uses it; so do tools and tests).
  // Null with error set when the bytes are not a usable package.
  static std::shared_ptr<AssetBundle> OpenFromMemory(std::string name, std::string bytes, std::string& error);
  // The largest package file (and uncompressed contents) that is opened at all.
  static uint64_t MaxPackageBytes();
  // The package's text entry, for tools that read the onset text without loading the audio.
  const Entry* TextEntry() const;

 private:
  friend class BundleJobs;
  std::string _name;
  std::vector<std::shared_ptr<const Entry>> _entries;
  std::vector<std::shared_ptr<Asset>> _loaded;
  bool _unloaded = false;
};

}  // namespace engine
