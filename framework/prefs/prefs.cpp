/*
 * Keeps a typed value as a text entry in the preference store. SetValue converts the value,
 * enciphers it if asked, writes it and then emits the event; GetValue takes the way back from the
 * store and caches nothing. ToText and FromText supply the conversion for each type.
 */
#include "framework/prefs/prefs.h"

#include "engine/prefs/preference_store.h"
#include "framework/core/event_manager.h"
#include "framework/prefs/encrypt_string.h"
#include "framework/prefs/pref_text.h"

namespace game {

namespace {

std::string ToText(bool value) { return PrefText::FormatBool(value); }
std::string ToText(int value) { return PrefText::FormatInt(value); }
std::string ToText(float value) { return PrefText::FormatFloat(value); }
std::string ToText(const std::string& value) { return value; }

// Text that does not parse gives the type's zero value, not the default passed to the constructor.
// A failed decryption arrives here as "" and ends the same way.
template <class T>
T FromText(const std::string& text);
template <>
bool FromText<bool>(const std::string& text) { return PrefText::ParseBool(text).value_or(false); }
template <>
int FromText<int>(const std::string& text) { return PrefText::ParseInt(text).value_or(0); }
template <>
float FromText<float>(const std::string& text) { return PrefText::ParseFloat(text).value_or(0.0f); }
template <>
std::string FromText<std::string>(const std::string& text) { return text; }

}  // namespace

template <class T>
KivPref<T>::KivPref(std::string key, T defaultValue, bool encrypt)
    : _key(std::move(key)), _defaultValue(std::move(defaultValue)), _encrypt(encrypt) {
  // Goes through Store, not SetValue, so writing the default emits no event.
  if (!engine::PreferenceStore::HasKey(_key)) Store(_defaultValue);
}

template <class T>
void KivPref<T>::SetupEventDispatcher(std::string nameSetEvent) {
  _nameSetEvent = std::move(nameSetEvent);
  _usingEventDispatcher = true;
}

template <class T>
void KivPref<T>::Store(const T& value) const {
  std::string text = ToText(value);
  engine::PreferenceStore::SetString(_key, _encrypt ? KivEncryptString::Encrypt(text) : text);
}

template <class T>
void KivPref<T>::SetValue(const T& value) {
  Store(value);
  if (_usingEventDispatcher) KivEventManager::EmitEvent(_nameSetEvent, Payload(value));
}

template <class T>
T KivPref<T>::GetValue() const {
  std::string text = engine::PreferenceStore::GetString(_key);
  return FromText<T>(_encrypt ? KivEncryptString::Decrypt(text) : text);
}

// The member templates are defined only in this file, so a further type needs a line here as well
// as its ToText and FromText.
template class KivPref<bool>;
template class KivPref<int>;
template class KivPref<float>;
template class KivPref<std::string>;

}  // namespace game
