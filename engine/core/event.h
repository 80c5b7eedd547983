#pragma once
// Event<Args...>: a list of listeners set up in scene data or code and invoked together, in the
// order added. Listeners added while it is invoked are first called by the next Invoke.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  int listenerCount() const { return static_cast<int>(_listeners.size()); }
  bool empty() const { return _listeners.empty(); }

  void Invoke(Args... args) {
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n && i < _listeners.size(); ++i)
      if (_listeners[i]) _listeners[i](args...);
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  std::vector<Listener> _listeners;
};

}  // namespace engine
