// WebRequest's transfer through libcurl's multi interface.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/web_request.h"

namespace engine {

// The transfers of one world. Nothing here blocks: curl_multi_perform only moves what is ready.
class WebRequestService : public WorldService {
 public:
  // Poll is hooked into the world's async stage, so transfers advance and finish only there.
  explicit WebRequestService(World& world) : _multi(curl_multi_init()) {
    world.AddStageHook(Stage::Async, [this] { Poll(); });
  }
  // Walks a copy because Fail detaches each request, which erases it from _running. By the time
  // the multi handle is cleaned up, no easy handle is attached to it; each request still frees its
  // own.
  ~WebRequestService() override {
    for (WebRequest* r : std::vector<WebRequest*>(_running)) r->Fail(WebRequestResult::ConnectionError, "Request aborted");
    curl_multi_cleanup(_multi);
  }

  // A request enters _running only once curl has accepted its handle, so the list and the multi
  // handle stay in step.
  bool Add(WebRequest* request) {
    if (!_multi || curl_multi_add_handle(_multi, request->_handle) != CURLM_OK) return false;
    _running.push_back(request);
    return true;
  }
  // Does nothing for a request that is not in the list.
  void Remove(WebRequest* request) {
    auto it = std::find(_running.begin(), _running.end(), request);
    if (it == _running.end()) return;
    _running.erase(it);
    curl_multi_remove_handle(_multi, request->_handle);
  }

 private:
  void Poll() {
    if (_running.empty()) return;
    int still = 0;
    curl_multi_perform(_multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* owner = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* request = static_cast<WebRequest*>(owner);
      CURLcode code = msg->data.result;  // read before the handle leaves the multi
      // Finish clears _service without detaching, so the request has to leave the list and the
      // multi handle here. msg is invalid after this call.
      Remove(request);
      request->Finish(code);
    }
  }

  CURLM* _multi;
  // Not owned: a request destroyed while running takes itself out through Dispose, Abort and
  // Detach.
  std::vector<WebRequest*> _running;
};

namespace {
// total stays 0 until the server announces a size, and downloadProgress then falls back to its
// estimate. Returning anything but 0 would abort the transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  *static_cast<double*>(user) = static_cast<double>(total);
  return 0;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

size_t WebRequest::OnData(char* data, size_t size, size_t count, void* user) {
  // A short count makes curl end the transfer with a write error.
  return static_cast<WebRequest*>(user)->Receive(data, size * count) ? size * count : 0;
}

// Leaves the request either registered with the service or already failed.
void WebRequest::Start(World& world) {
  GlobalInit();
  CURL* h = curl_easy_init();
  _handle = h;
  if (!h) {
    Fail(WebRequestResult::ConnectionError, "Cannot create the request");
    return;
  }
  curl_easy_setopt(h, CURLOPT_URL, _url.c_str());
  // Lets Poll get from a finished easy handle back to its request.
  curl_easy_setopt(h, CURLOPT_PRIVATE, this);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, _errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  // An announced size above the limit fails before any byte is taken.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBytes));
  // Progress callbacks are off by default; without this OnProgress would not run.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &_total);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Addresses come from configuration: never let one reach local files or other protocols.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_USERAGENT, "TempoTrail");
  auto& service = world.Service<WebRequestService>();
  // _service is still null here, so Fail does not try to detach a request that was not added.
  if (!service.Add(this)) {
    Fail(WebRequestResult::ConnectionError, "Cannot start the request");
    return;
  }
  _service = &service;
}

// An HTTP error such as 404 arrives with CURLE_OK, as curl delivered an answer; Complete judges it
// by _responseCode.
void WebRequest::Finish(int curlCode) {
  curl_easy_getinfo(static_cast<CURL*>(_handle), CURLINFO_RESPONSE_CODE, &_responseCode);
  if (curlCode == CURLE_FILESIZE_EXCEEDED) _tooLarge = true;
  std::string error;
  // The buffer holds the more detailed text, but curl may leave it empty.
  if (curlCode != CURLE_OK) error = _errorBuffer[0] ? _errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  Complete(error);
}

void WebRequest::Detach() { _service->Remove(this); }

// The handle must have left the multi handle first, which Dispose ensures by aborting before it
// calls this.
void WebRequest::CloseHandle() { curl_easy_cleanup(static_cast<CURL*>(_handle)); }

}  // namespace engine
