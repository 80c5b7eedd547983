// WebRequest in the browser: the same requests through emscripten_fetch (the page's XMLHttpRequest)
// instead of libcurl. The browser's callbacks only record the outcome; the world's async step
// completes the request, as the libcurl service does, so the game sees the same order of events.
#include <emscripten/fetch.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"

namespace engine {

namespace {
constexpr double kDefaultMaxMegabytes = 256;
constexpr int kAborted = -1;  // the fetch status of a request closed in flight

// A missing, zero or negative setting gives the default: 256 MB becomes 256 * 1024 * 1024 =
// 268435456 bytes.
uint64_t MaxBytesSetting() {
  const double mb = Settings::Number("downloadMaxMegabytes").value_or(kDefaultMaxMegabytes);
  return static_cast<uint64_t>((mb > 0 ? mb : kDefaultMaxMegabytes) * 1024 * 1024);
}

emscripten_fetch_t* FetchOf(void* handle) { return static_cast<emscripten_fetch_t*>(handle); }
}  // namespace

// Holds raw pointers to the requests in flight and completes them in the async stage. A request is
// in _running exactly while its _service pointer is set, so one destroyed early takes itself out
// through Dispose, Abort and Fail.
class WebRequestService : public WorldService {
 public:
  explicit WebRequestService(World& world) { world.AddStageHook(Stage::Async, [this] { Poll(); }); }
  ~WebRequestService() override {
    // Fail calls Remove, which erases from _running, so the loop walks a copy. It also clears the
    // request's _service, which would otherwise point at a destroyed service.
    for (WebRequest* r : std::vector<WebRequest*>(_running)) r->Fail(WebRequestResult::ConnectionError, "Request aborted");
  }
  void Add(WebRequest* request) { _running.push_back(request); }
  void Remove(WebRequest* request) {
    auto it = std::find(_running.begin(), _running.end(), request);
    if (it != _running.end()) _running.erase(it);
  }

 private:
  void Poll() {
    for (WebRequest* r : std::vector<WebRequest*>(_running)) {
      emscripten_fetch_t* f = FetchOf(r->_handle);
      if (f->totalBytes > 0) r->_total = static_cast<double>(f->totalBytes);
      if (f->readyState != 4 /* DONE */) {
        r->_received = std::max<uint64_t>(r->_received, f->dataOffset + f->numBytes);
        // An announced size over the limit ends the request without waiting for the body. When
        // none is announced, Receive still checks the real size at the end.
        if (r->_total > static_cast<double>(r->_maxBytes)) r->_tooLarge = true;
        if (!r->_tooLarge) continue;
      }
      // Removal comes first because Finish clears _service, after which Fail no longer removes the
      // request.
      Remove(r);
      r->Finish(f->readyState == 4 ? f->status : kAborted);
    }
  }

  std::vector<WebRequest*> _running;
};

size_t WebRequest::OnData(char*, size_t, size_t, void*) { return 0; }

// Takes the whole body in one call, into the open file or else into memory. Before returning false
// it sets _tooLarge or _writeFailed, from which Finish chooses the error.
bool WebRequest::Receive(const char* bytes, size_t size) {
  if (size > _maxBytes) {
    _tooLarge = true;
    return false;
  }
  _received = size;
  if (_fd < 0) {
    _data.assign(bytes, size);
    return true;
  }
  // write may take only part of the bytes: if 4096 of 10000 go out, the next turn continues with
  // the remaining 5904.
  while (size > 0) {
    ssize_t n = ::write(_fd, bytes, size);
    if (n <= 0) {
      _writeFailed = true;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void WebRequest::SetDownloadFile(std::filesystem::path file) {
  if (!_sent) _file = std::move(file);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(std::move(url)); }

WebRequest::WebRequest(std::string url) : _url(EscapeUrl(url)) {}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SendWebRequest() {
  if (_sent) return;
  _sent = true;
  World* world = World::Current();
  if (!world) {
    Fail(WebRequestResult::ConnectionError, "No world to run the request");
    return;
  }
  // Addresses come from configuration: only the web's own protocols are fetched.
  if (_url.rfind("http://", 0) != 0 && _url.rfind("https://", 0) != 0) {
    Fail(WebRequestResult::ConnectionError, "Protocol not supported: " + _url);
    return;
  }
  if (_maxBytes == 0) _maxBytes = MaxBytesSetting();
  if (!_file.empty()) {
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (_fd < 0) _file.clear();  // kept in memory; saving it will say what is wrong with the folder
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // The body is collected in memory, so it is complete when Receive gets it. REPLACE skips looking
  // for a stored copy in IndexedDB.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  _handle = emscripten_fetch(&attr, _url.c_str());
  if (!_handle) {
    Fail(WebRequestResult::ConnectionError, "Cannot start the request");
    return;
  }
  // Registered only once the handle exists, because Poll reads through it without a check.
  _service = &world->Service<WebRequestService>();
  _service->Add(this);
}

// With an unknown size, progress is now / (now + 1 MiB): 1 MiB received gives 0.5 and 3 MiB gives
// 0.75, so the value keeps rising ever more slowly.
float WebRequest::downloadProgress() const {
  if (_done && _result == WebRequestResult::Success) return 1.0f;
  double now = static_cast<double>(_received);
  if (_total > 0) return static_cast<float>(std::min(now / _total, 1.0));
  return static_cast<float>(now / (now + 1024.0 * 1024.0));
}

// status: the HTTP status, 0 when no answer came (refused, unreachable), kAborted when stopped here.
void WebRequest::Finish(int status) {
  _service = nullptr;
  emscripten_fetch_t* f = FetchOf(_handle);
  _responseCode = status > 0 ? status : 0;
  if (!_tooLarge && status >= 200 && status < 300) Receive(f->data, static_cast<size_t>(f->numBytes));
  // Closing can report a late write error, so it happens before the result is chosen. _fd is then
  // reset so that Fail does not close it again.
  if (_fd >= 0 && ::close(_fd) != 0) _writeFailed = true;
  _fd = -1;
  // Both flags are tested before the status: a 200 answer whose body was too large or could not be
  // written must not count as success.
  if (_tooLarge) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g MB", static_cast<double>(_maxBytes) / (1024 * 1024));
    Fail(WebRequestResult::ConnectionError,
         std::string("the answer is larger than the limit of ") + limit + " (the setting \"downloadMaxMegabytes\")");
  } else if (_writeFailed) {
    Fail(WebRequestResult::ConnectionError, "cannot write " + _file.string());
  } else if (status >= 400) {
    Fail(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(status));
  } else if (status >= 200 && status < 300) {
    _result = WebRequestResult::Success;
    _done = true;
  } else {
    Fail(WebRequestResult::ConnectionError, status == kAborted ? "Request aborted" : "Couldn't connect to server");
  }
}

void WebRequest::Fail(WebRequestResult result, std::string error) {
  if (_service) {
    _service->Remove(this);
    _service = nullptr;
  }
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _result = result;
  _error = std::move(error);
  _done = true;
}

void WebRequest::Abort() {
  if (_done) return;
  _sent = true;  // an aborted request never starts later
  Fail(WebRequestResult::ConnectionError, "Request aborted");
}

// Abort comes first so that a running request leaves the service before its handle is closed;
// otherwise Poll would read a closed fetch. The download file is deleted even after success,
// unless its owner has moved it away.
void WebRequest::Dispose() {
  Abort();
  if (_handle) emscripten_fetch_close(FetchOf(_handle));
  _handle = nullptr;
  std::string().swap(_data);
  _received = 0;
  if (!_file.empty()) {
    std::error_code ec;
    std::filesystem::remove(_file, ec);  // gone already when the owner took it
    _file.clear();
  }
}

}  // namespace engine
