#pragma once
// KivBoolPref, KivIntPref, KivFloatPref, KivStringPref: one persisted value each. The value is one
// text entry of the preference store under Key (optionally enciphered); creating a wrapper writes
// the default only when the key is absent, and every SetValue may announce itself as an event.
#include <string>

namespace game {

template <class T>
class KivPref {
 public:
  KivPref(std::string key, T defaultValue, bool encrypt = false);

  // From now on every SetValue emits nameSetEvent with the new (plain) value.
  void SetupEventDispatcher(std::string nameSetEvent);
  // Writes every time, even an unchanged value; listeners run after the store holds it.
  void SetValue(const T& value);
  // Reads the store again on every call; an unreadable entry gives false / 0 / 0.0 / "".
  T GetValue() const;

  const std::string& Key() const { return _key; }
  const T& DefaultValue() const { return _defaultValue; }
  bool Encrypt() const { return _encrypt; }
  bool UsingEventDispatcher() const { return _usingEventDispatcher; }
  const std::string& NameSetEvent() const { return _nameSetEvent; }

 private:
  void Store(const T& value) const;

  std::string _key;
  T _defaultValue;
  bool _encrypt;
  bool _usingEventDispatcher = false;
  std::string _nameSetEvent;
};

extern template class KivPref<bool>;
extern template class KivPref<int>;
extern template class KivPref<float>;
extern template class KivPref<std::string>;

using KivBoolPref = KivPref<bool>;
using KivIntPref = KivPref<int>;
using KivFloatPref = KivPref<float>;
using KivStringPref = KivPref<std::string>;

}  // namespace game
