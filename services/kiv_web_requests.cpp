/*
 * Funnels every kind of download through Run, which starts a Request routine on the shared
 * component. Request sends the GET, waits without blocking until it is done and hands an Answer to
 * a wrapper, which turns it into the caller's success or error callback. The public methods differ
 * only in that wrapper, and they accept empty callbacks.
 */
#include "services/kiv_web_requests.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/fs/file_system.h"
#include "engine/net/web_request.h"

namespace game {

namespace {
engine::Ref<KivWebRequests> g_instance;

// A name that stays inside its folder.
bool IsPlainFileName(const std::string& name) {
  // The explicit length 3 keeps the null character in the set; without it the string would end
  // after the backslash. So "a/b" and ".." are refused, and "intro.mp4" passes.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
}  // namespace

KivWebRequests* KivWebRequests::Instance() {
  // The Ref tests false once the component is destroyed, so a later call builds a new one.
  if (!g_instance) {
    engine::GameObject* go = engine::GameObject::Create("KivWebRequests");
    engine::DontDestroyOnLoad(go);
    g_instance = go->AddComponent<KivWebRequests>();
  }
  return g_instance.Get();
}

// The parameters are taken by value because the coroutine keeps running after its caller has
// returned; references could dangle across the co_await.
engine::Routine KivWebRequests::Request(std::string url, std::function<void(Answer&)> onDone) {
  auto request = engine::WebRequest::Get(std::move(url));
  request->SendWebRequest();
  // The awaiter is named first: GCC 12 destroys a temporary owning a callable twice inside co_await.
  auto done = engine::Until([request] { return request->isDone(); });
  co_await done;
  Answer answer{request->result() == engine::WebRequestResult::Success, request->responseCode(), request->data(),
                request->error()};
  onDone(answer);
}

void KivWebRequests::Run(std::string url, std::function<void(Answer&)> onDone) {
  Instance()->StartRoutine(Request(std::move(url), std::move(onDone)));
}

void KivWebRequests::GetHtmlFromUrl(std::string resource, std::function<void(const std::string& html)> onDone) {
  Run(std::move(resource), [onDone = std::move(onDone)](Answer& a) {
    std::string html;
    // Both tests are needed, since ok describes the transfer and status the server's reply. A body
    // shorter than the limit is passed on whole.
    if (a.ok && a.status >= 200 && a.status <= 298) html = a.body.substr(0, kHtmlPrefixLength);
    if (onDone) onDone(html);
  });
}

void KivWebRequests::Get(std::string url, ErrorCallback onError, std::function<void(const std::string& body)> onSuccess) {
  Run(std::move(url), [onError = std::move(onError), onSuccess = std::move(onSuccess)](Answer& a) {
    if (!a.ok) {
      if (onError) onError(a.error);
    } else if (onSuccess) {
      onSuccess(a.body);
    }
  });
}

void KivWebRequests::GetTexture(std::string url, ErrorCallback onError,
                                std::function<void(std::shared_ptr<const std::string> texture)> onSuccess) {
  Run(std::move(url), [onError = std::move(onError), onSuccess = std::move(onSuccess)](Answer& a) {
    // An empty body counts as an error even if the transfer succeeded, so onSuccess receives at
    // least one byte.
    if (!a.ok || a.body.empty()) {
      if (onError) onError(a.ok ? "Empty image" : a.error);
    } else if (onSuccess) {
      // The Answer belongs to the finishing routine, so its body can be moved out instead of
      // copied.
      onSuccess(std::make_shared<const std::string>(std::move(a.body)));
    }
  });
}

void KivWebRequests::GetVideo(std::string name, std::string url, ErrorCallback onError,
                              std::function<void(const std::string& path)> onSuccess) {
  // Checked before anything is downloaded, because name becomes part of a path. This error is
  // reported within the call itself, unlike the ones after the request.
  if (!IsPlainFileName(name)) {
    if (onError) onError("Invalid video name: " + name);
    return;
  }
  Run(std::move(url), [name = std::move(name), onError = std::move(onError), onSuccess = std::move(onSuccess)](Answer& a) {
    if (!a.ok) {
      if (onError) onError(a.error);
      return;
    }
    std::filesystem::path path = engine::FileSystem::persistentDataPath() / name;
    if (!engine::FileSystem::WriteAllBytes(path, a.body)) {
      if (onError) onError("Cannot write " + path.string());
    } else if (onSuccess) {
      onSuccess(path.string());
    }
  });
}

}  // namespace game
