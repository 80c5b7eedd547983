/*
 * Carries a download from sending to its outcome, apart from the transfer itself. SendWebRequest
 * settles the limit and the target file, then hands over to Start; the transport feeds the body to
 * Receive and ends in Finish, which calls Complete. Receive only records why it refused bytes, and
 * Complete turns that into the result. Failures and aborts end in Fail, which also detaches a
 * running transfer and closes the file.
 */
#include "engine/net/web_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/net/url.h"

namespace engine {

namespace {
constexpr double kDefaultMaxMegabytes = 256;

// Zero or a negative setting counts as unset; 0.5 gives 524288 bytes.
uint64_t MaxBytesSetting() {
  const double mb = Settings::Number("downloadMaxMegabytes").value_or(kDefaultMaxMegabytes);
  return static_cast<uint64_t>((mb > 0 ? mb : kDefaultMaxMegabytes) * 1024 * 1024);
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(std::move(url)); }

WebRequest::WebRequest(std::string url) : _url(EscapeUrl(url)) {}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SetDownloadFile(std::filesystem::path file) {
  // Ignored once sent, so _file keeps naming the file that _fd writes to.
  if (!_sent) _file = std::move(file);
}

void WebRequest::SendWebRequest() {
  if (_sent) return;
  _sent = true;
  World* world = World::Current();
  if (!world) {
    Fail(WebRequestResult::ConnectionError, "No world to run the request");
    return;
  }
  if (_maxBytes == 0) _maxBytes = MaxBytesSetting();
  if (!_file.empty()) {
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) _file.clear();  // kept in memory; saving it will say what is wrong with the folder
  }
  Start(*world);
}

// A chunk that would cross the limit is refused whole: with a limit of 100 and 80 received, 30
// more bytes fail and _received stays 80, while 20 more are accepted.
bool WebRequest::Receive(const char* bytes, size_t size) {
  if (_received + size > _maxBytes) {
    _tooLarge = true;
    return false;
  }
  _received += size;
  if (_fd < 0) {
    _data.append(bytes, size);
    return true;
  }
  // write may take only part of the chunk, or be interrupted by a signal before taking any.
  while (size > 0) {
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

float WebRequest::downloadProgress() const {
  if (_done && _result == WebRequestResult::Success) return 1.0f;
  double now = static_cast<double>(_received);
  if (_total > 0) return static_cast<float>(std::min(now / _total, 1.0));
  // With no announced size, 1 MB received gives 0.5 and 3 MB gives 0.75.
  return static_cast<float>(now / (now + 1024.0 * 1024.0));
}

void WebRequest::Complete(const std::string& transportError) {
  _service = nullptr;
  // Closing can report a late write error, so it comes before the outcome is chosen.
  if (_fd >= 0 && ::close(_fd) != 0) _writeFailed = true;
  _fd = -1;
  // The request's own reasons go first: a chunk refused by Receive also reaches here as a
  // transport error, which would hide the cause.
  if (_tooLarge) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g MB", static_cast<double>(_maxBytes) / (1024 * 1024));
    Fail(WebRequestResult::ConnectionError,
         std::string("the answer is larger than the limit of ") + limit + " (the setting \"downloadMaxMegabytes\")");
  } else if (_writeFailed) {
    Fail(WebRequestResult::ConnectionError, "cannot write " + _file.string());
  } else if (!transportError.empty()) {
    Fail(WebRequestResult::ConnectionError, transportError);
  } else if (_responseCode >= 400) {
    Fail(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(_responseCode));
  } else {
    _result = WebRequestResult::Success;
    _done = true;
  }
}

// Works at any stage, since the service and the file are released only if held. The handle and a
// partial file stay until Dispose.
void WebRequest::Fail(WebRequestResult result, std::string error) {
  if (_service) Detach();
  _service = nullptr;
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
  // Must come first: it detaches the handle before that is freed and closes the file before it is
  // removed.
  Abort();
  if (_handle) CloseHandle();
  _handle = nullptr;
  // Swapping releases the memory, which clear() may keep.
  std::string().swap(_data);
  _received = 0;
  if (!_file.empty()) {
    std::error_code ec;
    std::filesystem::remove(_file, ec);  // gone already when the owner took it
    _file.clear();
  }
}

}  // namespace engine
