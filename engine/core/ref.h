#pragma once
// Life tokens and Ref<T>: a non-owning handle that tests false once its target is destroyed.
// Main thread only (the count is not atomic).
#include <cstdint>
#include <utility>

namespace engine {

struct LifeToken {
  int32_t refs = 1;
  bool alive = true;

  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) delete this;
  }
};

class Object;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);  // defined in object.h, where Object is complete
  Ref(const Ref& other) : _ptr(other._ptr), _token(other._token) {
    if (_token) _token->Retain();
  }
  Ref(Ref&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)), _token(std::exchange(other._token, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) : _ptr(other.Get()), _token(other.Token()) {
    if (_token) _token->Retain();
  }
  ~Ref() {
    if (_token) _token->Release();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(_ptr, other._ptr);
    std::swap(_token, other._token);
    return *this;
  }

  // The target, or nullptr once it has been destroyed.
  T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  LifeToken* Token() const { return _token; }

  // Identity comparison (a destroyed target still compares equal to its old handle).
  bool operator==(const Ref& other) const { return _ptr == other._ptr; }
  bool operator==(const T* other) const { return _ptr == other; }

 private:
  T* _ptr = nullptr;
  LifeToken* _token = nullptr;
};

}  // namespace engine
