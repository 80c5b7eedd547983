#pragma once
// WebRequest: one HTTP GET, run in the background by the world's transfer service (polled once per
// frame in the async step). The caller polls isDone, progress and result; an HTTP error status counts
// as a failure (ProtocolError), never as success. The body, limits and outcome are handled in
// web_request.cpp; the transfer itself is libcurl's (curl_web_request.cpp) or, in the browser,
// emscripten_fetch's (platform/web/fetch_web_request.cpp).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class WebRequestService;
class World;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError };

class WebRequest {
 public:
  // The address is percent-encoded where needed (ids hold spaces).
  static std::shared_ptr<WebRequest> Get(std::string url);
  explicit WebRequest(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before sending: the body goes to this file (created anew) instead of memory; data() stays
  // empty. Should the file not be creatable, the body is kept in memory after all.
  void SetDownloadFile(std::filesystem::path file);
  // Before sending: the largest body accepted; a larger one fails the request as soon as it is
  // announced or received. By default the setting "downloadMaxMegabytes" (256 when unset).
  void SetMaxBytes(uint64_t maxBytes) { _maxBytes = maxBytes; }

  // Starts the transfer in the current world. A second call does nothing.
  void SendWebRequest();
  // Ends a running transfer at once: done, ConnectionError "Request aborted".
  void Abort();
  // Aborts and frees the transfer and the received bytes.
  void Dispose();

  const std::string& url() const { return _url; }
  bool isDone() const { return _done; }
  WebRequestResult result() const { return _result; }
  const std::string& error() const { return _error; }
  long responseCode() const { return _responseCode; }
  // 0..1: received / announced size; without an announced size it still rises with every byte,
  // approaching 1; exactly 1 once done successfully.
  float downloadProgress() const;
  uint64_t downloadedBytes() const { return _received; }
  // The body received so far, when it is kept in memory.
  const std::string& data() const { return _data; }
  // The file holding the body (empty when it is in memory). Dispose deletes it unless the owner
  // has moved it away.
  const std::filesystem::path& downloadFile() const { return _file; }

 private:
  friend class WebRequestService;
  // The transport's part: Start hands the request to the world's service (or fails it), Finish
  // reads the transport's outcome, Detach takes it out of the service, CloseHandle frees it.
  void Start(World& world);
  void Finish(int code);
  void Detach();
  void CloseHandle();
  static size_t OnData(char* data, size_t size, size_t count, void* user);  // libcurl's body callback

  // Ends the request once the transfer is over: transportError is empty when an answer came.
  void Complete(const std::string& transportError);
  void Fail(WebRequestResult result, std::string error);
  // Takes body bytes into memory or the file; false when over the limit or the file fails.
  bool Receive(const char* bytes, size_t size);

  std::string _url;
  std::string _data;
  std::filesystem::path _file;
  int _fd = -1;
  uint64_t _received = 0;
  uint64_t _maxBytes = 0;  // 0: the setting
  bool _tooLarge = false;
  bool _writeFailed = false;
  std::string _error;
  char _errorBuffer[256] = {};
  void* _handle = nullptr;  // the transport's transfer
  WebRequestService* _service = nullptr;
  WebRequestResult _result = WebRequestResult::InProgress;
  long _responseCode = 0;
  double _total = 0;
  bool _sent = false;
  bool _done = false;
};

}  // namespace engine
