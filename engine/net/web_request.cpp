/*
 * Runs HTTP GETs without blocking the frame. SendWebRequest sets up a curl easy handle and gives
 * the request to the world's service, whose Poll moves the data in the async stage; curl then
 * calls OnData, and Receive checks the size and stores each chunk. When a transfer is over, Poll
 * removes it and Finish turns curl's code, the HTTP status and the request's own flags into a
 * result. The service holds plain pointers, so a running request that ends early goes through
 * Fail, which takes it off the list.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/net/url.h"

namespace engine {

// The transfers of one world. Nothing here blocks: curl_multi_perform only moves what is ready.
class WebRequestService : public WorldService {
 public:
  explicit WebRequestService(World& world) : _multi(curl_multi_init()) {
    world.AddStageHook(Stage::Async, [this] { Poll(); });
  }
  ~WebRequestService() override {
    // Works on a copy, since Fail calls Remove, which erases from _running. The easy handles have
    // to leave the multi before it is cleaned up.
    for (WebRequest* r : std::vector<WebRequest*>(_running)) r->Fail(WebRequestResult::ConnectionError, "Request aborted");
    curl_multi_cleanup(_multi);
  }

  bool Add(WebRequest* request) {
    if (!_multi || curl_multi_add_handle(_multi, request->_handle) != CURLM_OK) return false;
    _running.push_back(request);
    return true;
  }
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
      // The pointer set as CURLOPT_PRIVATE in SendWebRequest leads from curl's handle back to the
      // request.
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* request = static_cast<WebRequest*>(owner);
      CURLcode code = msg->data.result;  // read before the handle leaves the multi
      Remove(request);
      request->Finish(code);
    }
  }

  CURLM* _multi;
  std::vector<WebRequest*> _running;
};

namespace {
constexpr double kDefaultMaxMegabytes = 256;

// The limit in bytes from a setting in megabytes: 0.5 gives 524288. Unset, zero or negative gives
// the default, so the setting cannot switch the limit off.
uint64_t MaxBytesSetting() {
  const double mb = Settings::Number("downloadMaxMegabytes").value_or(kDefaultMaxMegabytes);
  return mb > 0 ? static_cast<uint64_t>(mb * 1024 * 1024) : static_cast<uint64_t>(kDefaultMaxMegabytes * 1024 * 1024);
}

// Stores the announced size in the request's _total; it is 0 while curl does not know it. A
// nonzero return would abort the transfer.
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

bool WebRequest::Receive(const char* bytes, size_t size) {
  // Checked before the chunk is kept, so the stored body stays within the limit; a body of exactly
  // _maxBytes passes.
  if (_received + size > _maxBytes) {
    _tooLarge = true;
    return false;
  }
  _received += size;
  if (_fd < 0) {
    _data.append(bytes, size);
    return true;
  }
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
    // call is repeated.
    ssize_t n = ::write(_fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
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
  GlobalInit();
  CURL* h = curl_easy_init();
  _handle = h;
  if (!h) {
    Fail(WebRequestResult::ConnectionError, "Cannot create the request");
    return;
  }
  curl_easy_setopt(h, CURLOPT_URL, _url.c_str());
  curl_easy_setopt(h, CURLOPT_PRIVATE, this);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, _errorBuffer);
  if (_maxBytes == 0) _maxBytes = MaxBytesSetting();
  if (!_file.empty()) {
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) _file.clear();  // kept in memory; saving it will say what is wrong with the folder
  }
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  // An announced size above the limit fails before any byte is taken.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBytes));
  // Curl's progress callback is off by default; without this line _total would stay 0.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &_total);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Addresses come from configuration: never let one reach local files or other protocols.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_USERAGENT, "TempoTrail");
  World* world = World::Current();
  if (!world) {
    Fail(WebRequestResult::ConnectionError, "No world to run the request");
    return;
  }
  auto& service = world->Service<WebRequestService>();
  if (!service.Add(this)) {
    Fail(WebRequestResult::ConnectionError, "Cannot start the request");
    return;
  }
  // Set only once the service holds the request, so that Fail in the branches above has nothing to
  // remove.
  _service = &service;
}

float WebRequest::downloadProgress() const {
  if (_done && _result == WebRequestResult::Success) return 1.0f;
  double now = static_cast<double>(_received);
  if (_total > 0) return static_cast<float>(std::min(now / _total, 1.0));
  // No announced size: 1 MB received gives 0.5 and 3 MB gives 0.75.
  return static_cast<float>(now / (now + 1024.0 * 1024.0));
}

void WebRequest::Finish(int curlCode) {
  _service = nullptr;
  curl_easy_getinfo(static_cast<CURL*>(_handle), CURLINFO_RESPONSE_CODE, &_responseCode);
  // Closing can report a write error that write did not, so it comes before the result is chosen.
  // Clearing _fd keeps Fail from closing it again.
  if (_fd >= 0 && ::close(_fd) != 0) _writeFailed = true;
  _fd = -1;
  // The request's own flags are tested before curl's code: a chunk refused by Receive shows up
  // there only as a write error, which would hide the reason.
  if (_tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g MB", static_cast<double>(_maxBytes) / (1024 * 1024));
    Fail(WebRequestResult::ConnectionError,
         std::string("the answer is larger than the limit of ") + limit + " (the setting \"downloadMaxMegabytes\")");
  } else if (_writeFailed) {
    Fail(WebRequestResult::ConnectionError, "cannot write " + _file.string());
  } else if (curlCode == CURLE_OK && _responseCode >= 400) {
    Fail(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(_responseCode));
  } else if (curlCode == CURLE_OK) {
    _result = WebRequestResult::Success;
    _done = true;
  } else {
    // The buffer holds the more specific text, but curl may leave it empty; the general text for
    // the code then stands in.
    std::string detail = _errorBuffer[0] ? _errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    Fail(WebRequestResult::ConnectionError, detail);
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

void WebRequest::Dispose() {
  Abort();
  // Abort has already taken a running handle out of the multi, as curl requires before cleanup.
  if (_handle) curl_easy_cleanup(static_cast<CURL*>(_handle));
  _handle = nullptr;
  // Swapping with an empty string gives the memory back, which clear() need not do.
  std::string().swap(_data);
  _received = 0;
  if (!_file.empty()) {
    std::error_code ec;
    std::filesystem::remove(_file, ec);  // gone already when the owner took it
    _file.clear();
  }
}

}  // namespace engine
