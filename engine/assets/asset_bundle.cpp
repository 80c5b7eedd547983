/*
 * Opens song packages, loads their assets and unloads them without blocking the frame loop. The
 * public async methods create a request and pass it to BundleJobs, which runs the heavy work on a
 * thread and polls it from the Async stage. Work writes only to a shared result and its job's
 * atomics; the completion callback then copies the result into the request and completes it, so
 * requests and bundles are changed outside the worker. OpenFromMemory does the actual checking of
 * the archive and is also usable on its own.
 */
#include "engine/assets/asset_bundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/audio_decoder.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A song package is a few megabytes: one audio entry and one onset text. Sizes above these are
// damage or a bomb, refused before anything is allocated for them.
constexpr zip_uint64_t kMaxPackageBytes = 256ull << 20;  // the file, and its entries together
constexpr zip_uint64_t kMaxTextBytes = 16ull << 20;      // ~800 000 tiles
// One audio and one text. Folder entries are not counted.
constexpr zip_int64_t kMaxFileEntries = 2;

// Cuts folders with either slash, then the last extension: "songs/My.Song.txt" gives "My.Song". A
// leading dot does not start an extension, so ".txt" stays whole.
std::string AssetNameOf(const std::string& entryName) {
  size_t slash = entryName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? entryName : entryName.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Ignores case, so "MAP.TXT" counts. The lambda takes unsigned char because tolower is undefined
// for negative char values.
bool HasTextExtension(const std::string& entryName) {
  if (entryName.size() < 4) return false;
  std::string ext = entryName.substr(entryName.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".txt";
}

// Lists the archive's files (folders are skipped) and checks their count and declared sizes.
std::string CheckDirectory(zip_t* archive, std::vector<zip_stat_t>& files) {
  // Sum of the uncompressed sizes the archive declares. Each size is tested against its own limit
  // before it is added, so the sum cannot wrap round.
  zip_uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // The valid bits tell which fields libzip filled in; name, size and index are all needed
    // later.
    if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_INDEX))
      return "unreadable entry";
    const std::string entryName = st.name;
    if (entryName.empty() || entryName.back() == '/') continue;  // a folder
    if (static_cast<zip_int64_t>(files.size()) == kMaxFileEntries)
      return "more entries than one audio and one text";
    if (st.size > (HasTextExtension(entryName) ? kMaxTextBytes : kMaxPackageBytes) ||
        (total += st.size) > kMaxPackageBytes)
      return "entry too large: " + entryName;
    files.push_back(st);
  }
  return "";
}

}  // namespace

uint64_t AssetBundle::MaxPackageBytes() { return kMaxPackageBytes; }

// Work of the packages of one world, run on worker threads and completed on the main thread from
// the frame loop's async step. A job only touches its own shared state; the service joins every
// thread before it goes, telling the unfinished ones to stop.
struct BundleJob {
  // From 0 to 1, written by the work and passed on by Poll.
  std::atomic<float> progress{0};
  // Set last, with release order, so that the acquire load in Poll also makes the results written
  // by the work visible.
  std::atomic<bool> done{false};
  // Only a request to stop: the work has to look at it between steps.
  std::atomic<bool> cancelled{false};
};

// Owns the threads and their callbacks. Run, Later and Poll touch the two lists without a lock, so
// they must stay on one thread; workers reach only the BundleJob.
class BundleJobs : public WorldService {
 public:
  explicit BundleJobs(World& world) { world.AddStageHook(Stage::Async, [this] { Poll(); }); }
  // Every flag is raised before the first join, so the threads wind down side by side and not one
  // after another. Callbacks of jobs still listed are dropped, so their requests do not complete.
  ~BundleJobs() override {
    for (auto& item : _items) item.job->cancelled = true;
    for (auto& item : _items)
      if (item.thread.joinable()) item.thread.join();
  }

  void Run(std::function<void(BundleJob&)> work, std::function<void(float)> onProgress, std::function<void()> onDone) {
    auto job = std::make_shared<BundleJob>();
    Item item{job, {}, std::move(onProgress), std::move(onDone)};
    // Holds the job by shared pointer and not the Item, whose address changes as _items grows. An
    // exception still ends in done, so onDone runs and sees whatever result the work left.
    auto run = [job, work = std::move(work)] {
      try {
        work(*job);
      } catch (const std::exception& e) {
        // Work reports its own failures; this only keeps a surprise off the process.
        Log::Error(std::string("Package worker failed: ") + e.what());
      }
      job->done.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    run();  // no worker threads in the page: the work runs now and completes at the next async step
#else
    item.thread = std::thread(std::move(run));
#endif
    _items.push_back(std::move(item));
  }

  // Queues a completion that needs no thread; it runs at the start of the next Poll.
  void Later(std::function<void()> fn) { _later.push_back(std::move(fn)); }

  // On a worker of the current world; without a world (tools), at once on this thread.
  static void Dispatch(std::function<void(BundleJob&)> work, std::function<void(float)> onProgress,
                       std::function<void()> onDone) {
    // Without a world the request is already complete when the caller receives it. Progress is not
    // reported then, and an exception from the work reaches the caller.
    World* world = World::Current();
    if (!world) {
      BundleJob job;
      work(job);
      onDone();
      return;
    }
    world->Service<BundleJobs>().Run(std::move(work), std::move(onProgress), std::move(onDone));
  }
  static void Open(const std::shared_ptr<AssetBundleCreateRequest>& request, const fs::path& path);
  static void OpenBytes(const std::shared_ptr<AssetBundleCreateRequest>& request, std::string name,
                        std::shared_ptr<const std::string> bytes);
  static void LoadAll(const std::shared_ptr<AssetBundle>& bundle, const std::shared_ptr<AssetBundleRequest>& request);
  static void Unload(const std::shared_ptr<AssetBundle>& bundle, bool unloadAll,
                     const std::shared_ptr<AssetBundleUnloadOperation>& op);

 private:
  struct Item {
    std::shared_ptr<BundleJob> job;
    std::thread thread;
    std::function<void(float)> onProgress;
    std::function<void()> onDone;
    bool finished = false;
  };

  void Poll() {
    // The queue is moved out first, so a function that calls Later adds to the next step's queue
    // and not to the one being walked.
    auto later = std::move(_later);
    _later.clear();
    for (auto& fn : later) fn();
    // Completion callbacks may start new jobs; only the ones present now are looked at.
    const size_t n = _items.size();
    // The callbacks are set aside and run only after the finished items are erased. Run from
    // inside the loop, one that starts a job could make _items reallocate and leave the item
    // reference dangling.
    std::vector<std::function<void()>> finished;
    for (size_t i = 0; i < n; ++i) {
      Item& item = _items[i];
      if (item.job->done.load(std::memory_order_acquire)) {
        // Setting done is the thread's last act, so this join hardly waits. It must come before
        // the erase, as destroying a joinable std::thread ends the process.
        if (item.thread.joinable()) item.thread.join();
        item.finished = true;
        finished.push_back(std::move(item.onDone));
      } else {
        item.onProgress(item.job->progress.load());
      }
    }
    _items.erase(std::remove_if(_items.begin(), _items.begin() + n, [](const Item& it) { return it.finished; }),
                 _items.begin() + n);
    for (auto& fn : finished) fn();
  }

  std::vector<Item> _items;
  std::vector<std::function<void()>> _later;
};

// Unpacks all files of the archive into entries and accepts exactly one audio and one text. The
// first failure sets error, leaves the loop and drops the entries gathered so far.
std::shared_ptr<AssetBundle> AssetBundle::OpenFromMemory(std::string name, std::string bytes, std::string& error) {
  if (bytes.empty()) {
    error = "Not a zip archive";  // libzip would take it for an empty archive
    return nullptr;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 leaves ownership of the buffer with us: libzip reads straight from bytes, which must
  // stay unchanged until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  if (!source) {
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!archive) {
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&zerr);

  auto bundle = std::make_shared<AssetBundle>();
  bundle->_name = std::move(name);
  bool haveText = false, haveAudio = false;
  std::vector<zip_stat_t> files;
  // Also clears any text the caller left in error, since success returns an empty string. The
  // checks below take an empty error to mean that all is well so far.
  error = CheckDirectory(archive, files);
  for (const zip_stat_t& st : files) {
    if (!error.empty()) break;
    const std::string entryName = st.name;
    auto entry = std::make_shared<Entry>();
    entry->name = AssetNameOf(entryName);
    entry->bytes.resize(st.size);
    zip_file_t* file = zip_fopen_index(archive, st.index, 0);
    zip_int64_t got = file ? zip_fread(file, entry->bytes.data(), st.size) : -1;
    if (file) zip_fclose(file);
    // A short read counts as damage too; otherwise the tail of the resized buffer would pass as
    // zero bytes of content.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
      error = "damaged entry: " + entryName;
      break;
    }
    // Content decides before the name: a WAV called "song.txt" is audio. Anything else must be the
    // single .txt entry.
    if (DetectAudioFormat(entry->bytes) != AudioFormat::Unknown) {
      if (haveAudio) {
        error = "more than one audio entry: " + entryName;
        break;
      }
      std::string why;
      // Probed now so that a package with an unusable audio header fails when opened, not later
      // when its assets are loaded.
      if (!ProbeAudio(entry->bytes, why)) {
        error = "audio entry " + entryName + ": " + why;
        break;
      }
      entry->isAudio = true;
      haveAudio = true;
    } else if (HasTextExtension(entryName) && !haveText) {
      haveText = true;
    } else {
      error = "an entry a song package does not hold: " + entryName;
      break;
    }
    bundle->_entries.push_back(std::move(entry));
  }
  // Every break above leads here, so the archive is closed on failure as well.
  zip_discard(archive);  // also frees the source; bytes outlive it
  if (error.empty() && !haveText) error = "the package holds no text";
  if (error.empty() && !haveAudio) error = "the package holds no audio";
  if (!error.empty()) return nullptr;
  return bundle;
}

void BundleJobs::Open(const std::shared_ptr<AssetBundleCreateRequest>& request, const fs::path& path) {
  struct Result {
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
  };
  // Shared by the two lambdas: the work fills it, and onDone reads it once the job is done.
  auto result = std::make_shared<Result>();
  auto work = [result, path](BundleJob& job) {
    std::error_code ec;
    // Checked before opening: a FIFO would block the open, a device would never end.
    if (!fs::is_regular_file(path, ec)) {
      result->error = "not a file";
      return;
    }
    // On failure file_size returns the largest possible value, so ec must be checked again below
    // before size is used in reserve.
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxPackageBytes) {
      result->error = "larger than a song package can be";
      return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in || ec) {
      result->error = "cannot read the file";
      return;
    }
    std::string bytes;
    bytes.reserve(size);
    char buffer[1 << 16];
    // The size is checked again on what was really read, which can pass the limit by at most one
    // 64 KiB block. Cancelling takes effect between blocks.
    while (in && !job.cancelled && bytes.size() <= kMaxPackageBytes) {
      in.read(buffer, sizeof buffer);
      bytes.append(buffer, static_cast<size_t>(in.gcount()));
      // Reading covers the first 0.9 and leaves the rest for unpacking: 3 MB read of 4 MB gives
      // 0.675. min holds it there if the file grows meanwhile.
      if (size > 0) job.progress = 0.9f * std::min(1.0f, static_cast<float>(bytes.size()) / size);
    }
    if (job.cancelled) return;
    if (bytes.size() > kMaxPackageBytes) {  // it grew while being read
      result->error = "larger than a song package can be";
      return;
    }
    result->bundle = AssetBundle::OpenFromMemory(path.filename().string(), std::move(bytes), result->error);
  };
  auto onProgress = [request](float p) { request->SetProgress(p); };
  auto onDone = [request, result, path] {
    request->_bundle = result->bundle;
    request->_error = result->error;
    if (!result->bundle) Log::Warning("Package " + path.string() + " cannot be opened: " + result->error);
    request->Complete();
  };
  Dispatch(std::move(work), std::move(onProgress), std::move(onDone));
}

void BundleJobs::OpenBytes(const std::shared_ptr<AssetBundleCreateRequest>& request, std::string name,
                           std::shared_ptr<const std::string> bytes) {
  struct Result {
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
  };
  auto result = std::make_shared<Result>();
  // A null pointer becomes an empty string, which OpenFromMemory refuses with an error. The bytes
  // are copied, so the caller's buffer stays untouched.
  auto work = [result, name, bytes](BundleJob& job) {
    if (job.cancelled) return;
    result->bundle = AssetBundle::OpenFromMemory(name, bytes ? *bytes : std::string(), result->error);
  };
  auto onProgress = [request](float p) { request->SetProgress(p); };
  auto onDone = [request, result, name] {
    request->_bundle = result->bundle;
    request->_error = result->error;
    if (!result->bundle) Log::Warning("Package " + name + " cannot be opened: " + result->error);
    request->Complete();
  };
  Dispatch(std::move(work), std::move(onProgress), std::move(onDone));
}

// Turns each entry into an asset on the worker. An audio entry that fails is logged and left out,
// while the others are still delivered. A bundle already unloaded completes at once with no
// assets.
void BundleJobs::LoadAll(const std::shared_ptr<AssetBundle>& bundle, const std::shared_ptr<AssetBundleRequest>& request) {
  if (bundle->_unloaded) {
    request->Complete();
    return;
  }
  // The copy also keeps the entries alive if Unload clears the bundle's own list while the worker
  // runs.
  auto entries = bundle->_entries;  // shared, read-only: safe to read from the worker
  auto assets = std::make_shared<std::vector<std::shared_ptr<Asset>>>();
  auto work = [entries, assets](BundleJob& job) {
    size_t total = 0, done = 0;
    for (const auto& e : entries) total += e->bytes.size();
    for (const auto& e : entries) {
      if (job.cancelled) return;
      if (!e->isAudio) {
        assets->push_back(std::make_shared<TextAsset>(e->name, e->bytes));
      } else {
        std::string error;
        // A streamed clip keeps the entry's bytes (and nothing else of the package) alive.
        auto clip = LoadAudio(e->name, std::shared_ptr<const std::string>(e, &e->bytes), error, [&](float p) {
          // Progress is weighted by bytes: after a 20-byte text, halfway through a 980-byte audio
          // entry, it is (20 + 490) / 1000 = 0.51.
          job.progress = total ? (done + p * e->bytes.size()) / static_cast<float>(total) : 1.0f;
          // False makes the decoder give up and return null; the test of cancelled below keeps
          // that from being logged as a decoding failure.
          return !job.cancelled.load();
        });
        if (clip)
          assets->push_back(std::move(clip));
        else if (!job.cancelled)
          Log::Warning("Audio " + e->name + " cannot be decoded: " + error);
      }
      done += e->bytes.size();
      job.progress = total ? static_cast<float>(done) / total : 1.0f;
    }
  };
  auto onProgress = [request](float p) { request->SetProgress(p); };
  auto onDone = [bundle, request, assets] {
    if (!bundle->_unloaded) bundle->_loaded.insert(bundle->_loaded.end(), assets->begin(), assets->end());
    // Moved only after the bundle has copied its references; the other order would give it an
    // empty list.
    request->_assets = std::move(*assets);
    request->Complete();
  };
  Dispatch(std::move(work), std::move(onProgress), std::move(onDone));
}

// The bundle is emptied during the call, and only the completion waits. Without unloadAll it just
// lets go of its assets, which live on while others hold them. A second call finds empty lists and
// merely completes.
void BundleJobs::Unload(const std::shared_ptr<AssetBundle>& bundle, bool unloadAll,
                        const std::shared_ptr<AssetBundleUnloadOperation>& op) {
  bundle->_unloaded = true;
  if (unloadAll)
    for (auto& asset : bundle->_loaded) asset->MarkUnloaded();
  bundle->_loaded.clear();
  bundle->_entries.clear();
  // Completes on the next async step, as the platform's unload does.
  if (World* world = World::Current())
    world->Service<BundleJobs>().Later([op] { op->Complete(); });
  else
    op->Complete();
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const fs::path& path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  BundleJobs::Open(request, path);
  return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::string name,
                                                                          std::shared_ptr<const std::string> bytes) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  BundleJobs::OpenBytes(request, std::move(name), std::move(bytes));
  return request;
}

// shared_from_this needs a bundle owned by a shared_ptr, as OpenFromMemory makes it; on any other
// it throws.
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync() {
  auto request = std::make_shared<AssetBundleRequest>();
  BundleJobs::LoadAll(shared_from_this(), request);
  return request;
}

std::shared_ptr<AssetBundleUnloadOperation> AssetBundle::UnloadAsync(bool unloadAllLoadedObjects) {
  auto op = std::make_shared<AssetBundleUnloadOperation>();
  BundleJobs::Unload(shared_from_this(), unloadAllLoadedObjects, op);
  return op;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& e : _entries) names.push_back(e->name);
  return names;
}

// OpenFromMemory admits one text, so the first entry that is not audio is the one. The bundle owns
// it: do not keep the pointer past an unload, after which this returns null.
const AssetBundle::Entry* AssetBundle::TextEntry() const {
  for (const auto& e : _entries)
    if (!e->isAudio) return e.get();
  return nullptr;
}

}  // namespace engine
