// WebRequest's transfer in the browser, through emscripten_fetch (the page's XMLHttpRequest). The
// browser's callbacks only record the outcome; the world's async step completes the request, as the
// libcurl service does, so the game sees the same order of events.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/web_request.h"

namespace engine {

namespace {
constexpr int kAborted = -1;  // the fetch status of a request closed in flight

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

void WebRequest::Start(World& world) {
  // Addresses come from configuration: only the web's own protocols are fetched.
  if (_url.rfind("http://", 0) != 0 && _url.rfind("https://", 0) != 0) {
    Fail(WebRequestResult::ConnectionError, "Protocol not supported: " + _url);
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  _handle = emscripten_fetch(&attr, _url.c_str());
  if (!_handle) {
    Fail(WebRequestResult::ConnectionError, "Cannot start the request");
    return;
  }
  _service = &world.Service<WebRequestService>();
  _service->Add(this);
}

// status: the HTTP status, 0 when no answer came (refused, unreachable), kAborted when stopped here.
void WebRequest::Finish(int status) {
  emscripten_fetch_t* f = FetchOf(_handle);
  _responseCode = status > 0 ? status : 0;
  const bool ok = status >= 200 && status < 300;
  if (ok && !_tooLarge && f->numBytes > 0) {
    _received = 0;  // the progress count; the whole body arrives now
    Receive(f->data, static_cast<size_t>(f->numBytes));
  }
  std::string error;
  if (!ok && status < 400) error = status == kAborted ? "Request aborted" : "Couldn't connect to server";
  Complete(error);
}

void WebRequest::Detach() { _service->Remove(this); }

void WebRequest::CloseHandle() { emscripten_fetch_close(FetchOf(_handle)); }

}  // namespace engine
