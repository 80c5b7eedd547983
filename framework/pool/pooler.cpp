/*
 * Hands out idle scene objects by tag and takes them back. Initialize or CreatePool fills a queue
 * per tag through AddBatch. Both SpawnFromPool overloads go through Take, which activates and
 * removes the front object, adding another batch when the queue runs dry; AddToPool puts an object
 * at the back. PoolDictionary holds the idle objects, while SerializePools keeps the settings that
 * refills need. A tag must have its queue before it is used, otherwise a warning is logged and
 * nothing is spawned or stored.
 */
#include "framework/pool/pooler.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

namespace {
constexpr const char* kUnknownTag = "Tag not exist in pool.";

// Idle objects can be destroyed behind the pool's back (their container with its scene); those
// are dropped instead of being handed out.
void DropDead(std::deque<engine::Ref<engine::GameObject>>& queue) {
  while (!queue.empty() && (!queue.front() || queue.front()->IsDestroyRequested())) queue.pop_front();
}
}  // namespace

void KivPooler::LoadInAwake() {
  if (InitializeOn == InitializeOnEvent::Awake) Initialize();
}

void KivPooler::LoadInStart() {
  if (InitializeOn == InitializeOnEvent::Start) Initialize();
}

void KivPooler::Initialize() {
  PoolDictionary.clear();
  for (const Pool& pool : SerializePools) {
    std::deque<engine::Ref<engine::GameObject>> queue;
    AddBatch(pool, queue);
    PoolDictionary[pool.Tag] = std::move(queue);
  }
}

// A tag that already has a queue keeps it unchanged. The settings are stored as well, because Take
// looks them up when the queue runs dry.
void KivPooler::CreatePool(const std::string& tagValue, const KivPrefab& templateValue, int sizeValue) {
  KivPooler* self = Instance();
  if (!self->FindPool(tagValue)) self->SerializePools.emplace_back(tagValue, templateValue, sizeValue);
  if (self->PoolDictionary.count(tagValue)) return;
  std::deque<engine::Ref<engine::GameObject>> queue;
  self->AddBatch(Pool(tagValue, templateValue, sizeValue), queue);
  self->PoolDictionary[tagValue] = std::move(queue);
}

engine::GameObject* KivPooler::SpawnFromPool(const std::string& tagValue, const glm::vec3& position,
                                             const glm::quat& rotation) {
  engine::GameObject* obj = Instance()->Take(tagValue);
  if (!obj) return nullptr;
  obj->transform()->SetPosition(position);
  obj->transform()->SetRotation(rotation);
  return obj;
}

engine::GameObject* KivPooler::SpawnFromPool(const std::string& tagValue, engine::GameObject* parent) {
  engine::GameObject* obj = Instance()->Take(tagValue);
  if (!obj) return nullptr;
  obj->SetParent(parent);
  // With no parent there is no pose to copy, so none is set.
  if (parent) {
    obj->transform()->SetPosition(parent->transform()->position());
    obj->transform()->SetRotation(parent->transform()->rotation());
  }
  return obj;
}

void KivPooler::AddToPool(const std::string& tagValue, engine::GameObject* objToAdd) {
  KivPooler* self = Instance();
  auto it = self->PoolDictionary.find(tagValue);
  if (it == self->PoolDictionary.end()) {
    engine::Log::Warning(kUnknownTag);
    return;
  }
  if (!engine::IsAlive(objToAdd)) return;
  objToAdd->SetActive(false);
  it->second.emplace_back(objToAdd);
  const Pool* pool = self->FindPool(tagValue);
  // A tag that has a queue but no settings entry has no template to name a container, so its
  // objects are parked under the pooler itself.
  objToAdd->SetParent(pool ? self->Container(pool->Template) : self->gameObject());
}

engine::GameObject* KivPooler::Take(const std::string& tagValue) {
  auto it = PoolDictionary.find(tagValue);
  if (it == PoolDictionary.end()) {
    engine::Log::Warning(kUnknownTag);
    return nullptr;
  }
  auto& queue = it->second;
  DropDead(queue);
  if (queue.empty()) {
    if (const Pool* pool = FindPool(tagValue)) AddBatch(*pool, queue);
    DropDead(queue);
  }
  if (queue.empty()) {
    // A batch size below one (or a template that builds nothing) is a configuration fault.
    engine::Log::Warning("Pool " + tagValue + " has no object to spawn.");
    return nullptr;
  }
  engine::GameObject* obj = queue.front().Get();
  queue.pop_front();
  obj->SetActive(true);
  return obj;
}

// The pointer leads into SerializePools, so it must not be kept across a change to that vector.
const Pool* KivPooler::FindPool(const std::string& tagValue) const {
  for (const Pool& pool : SerializePools)
    if (pool.Tag == tagValue) return &pool;
  return nullptr;
}

// Finds the holder by name, so pools whose templates share a Name also share it: copies of
// "Bullet" sit under "Bullet Parent". A holder about to be destroyed is passed over and a new one
// made.
engine::GameObject* KivPooler::Container(const KivPrefab& templateValue) {
  const std::string name = templateValue.Name + " Parent";
  engine::GameObject* self = gameObject();
  for (const auto& child : self->children())
    if (child->name == name && child->IsAlive() && !child->IsDestroyRequested()) return child.get();
  return engine::GameObject::Create(name, self);
}

void KivPooler::AddBatch(const Pool& pool, std::deque<engine::Ref<engine::GameObject>>& queue) {
  // Returning here avoids creating a container that would get no copies.
  if (pool.Size <= 0) return;
  engine::GameObject* container = Container(pool.Template);
  for (int i = 0; i < pool.Size; ++i) {
    engine::GameObject* copy = pool.Template.Copy(container);
    if (!copy) return;
    // Build receives the container but may have put its root elsewhere.
    if (copy->parent() != container) copy->SetParent(container);
    copy->SetActive(false);
    queue.emplace_back(copy);
  }
}

}  // namespace game
