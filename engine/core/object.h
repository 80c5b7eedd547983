#pragma once
// Object: the base of GameObject and Component. Each owns a life token that Ref<T> handles watch.
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the engine has carried out its destruction (not when it is requested).
  bool IsAlive() const { return _token->alive; }
  // True once Destroy has been asked for; the object still lives until the end of the frame.
  bool IsDestroyRequested() const { return _destroyRequested; }
  LifeToken* Token() const { return _token; }

 protected:
  friend class World;
  void MarkDead() { _token->alive = false; }
  bool _destroyRequested = false;

 private:
  LifeToken* _token;
};

// Destroys obj (a GameObject or a Component) at the end of the current frame.
void Destroy(Object* obj);
// Destroys obj now. For the rare case that cannot wait for the end of the frame.
void DestroyImmediate(Object* obj);

template <class T>
Ref<T>::Ref(T* target) : _ptr(target), _token(target ? static_cast<const Object*>(target)->Token() : nullptr) {
  if (_token) _token->Retain();
}

template <class T>
bool IsAlive(const T* obj) {
  return obj && static_cast<const Object*>(obj)->IsAlive();
}

}  // namespace engine
