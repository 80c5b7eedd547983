/*
 * Turns the scenes of a world into one RenderFrame and hands it to the backend, from a hook on the
 * world's Render stage. Render walks the object trees into per-type lists, moves particles and
 * scrolling textures once, then has CollectCamera build one pass per camera and the canvas
 * collector add the interface. Within a pass, visible things are staged as instances, sorted as
 * small draw items that point at them, and copied into the frame so that neighbours with equal
 * keys share a batch. The lists hold raw pointers gathered afresh each frame, so gathering must
 * come before everything that reads them.
 */
#include "engine/present/world_renderer.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_atlas.h"

namespace engine {

namespace {

// Batch key: blending first (opaque before blended), then mesh and texture.
uint64_t Key(BlendMode blend, MeshId mesh, TextureId texture) {
  // The texture has the low 16 bits, the mesh is read back from bits 16 to 23 and the blend from
  // bits 40 to 47, so an id that outgrows its field would corrupt its neighbour. Blend 1, mesh 2
  // and texture 3 give 0x10000020003.
  return static_cast<uint64_t>(blend) << 40 | static_cast<uint64_t>(mesh) << 16 | texture;
}
BlendMode KeyBlend(uint64_t key) { return static_cast<BlendMode>(key >> 40 & 0xff); }

// The radius of a sphere around the origin holding the whole mesh, for frustum culling.
float BoundingRadius(MeshId id) {
  // Worked out for all meshes on the first call and kept from then on. The id indexes the array
  // directly, so MeshId::Count must be turned away before calling.
  static const std::array<float, static_cast<size_t>(MeshId::Count)> radii = [] {
    std::array<float, static_cast<size_t>(MeshId::Count)> r{};
    for (size_t i = 0; i < r.size(); ++i)
      for (const MeshVertex& v : MeshLibrary::Get(static_cast<MeshId>(i)).vertices)
        r[i] = std::max(r[i], glm::length(v.position));
    return r;
  }();
  return radii[static_cast<size_t>(id)];
}

// The six clip planes of a view-projection matrix in world space, with their normals pointing
// inwards.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    // glm stores columns, so m[column][row] is read across to get the rows. A point is inside when
    // -w <= x <= w, and likewise for y and z, which makes each plane the w row plus or minus
    // another row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With normals of unit length, the dot product in Sees is a distance in world units and can be
    // compared with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane. A sphere just outside a corner can
  // pass; that costs a draw but never loses something visible.
  bool Sees(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A round mesh small on screen is drawn with fewer segments where its outline moves by less than
// this many pixels: the software renderer pays per vertex and per triangle, and most round things
// (far trees, posts, eyes, noses) are a few pixels across.
constexpr float kCoarseOutlinePixels = 0.4f;

// pixelsPerUnit: on-screen pixels per world unit at the mesh's centre.
MeshId Detail(MeshId mesh, const glm::mat4& model, float pixelsPerUnit) {
  // A mesh that is its own coarser version has no lower level; the loop below ends on the same
  // condition.
  if (MeshLibrary::Coarser(mesh) == mesh) return mesh;
  // The round cross-section: every axis for a sphere, the lathe's x and z for the others.
  float scale = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
  if (mesh == MeshId::Sphere) scale = std::max(scale, glm::length(glm::vec3(model[1])));
  // The round meshes are taken to have a radius of half a unit before scaling.
  const float radiusPixels = 0.5f * scale * pixelsPerUnit;
  for (MeshId next = MeshLibrary::Coarser(mesh); next != mesh; next = MeshLibrary::Coarser(mesh)) {
    // Steps down one level at a time and stops before the first one that would show. At a radius
    // of 10 pixels an outline error of 0.03 moves the edge by 0.3 pixels and is taken, while 0.05
    // moves it by 0.5 and is not.
    if (radiusPixels * MeshLibrary::OutlineError(next) >= kCoarseOutlinePixels) break;
    mesh = next;
  }
  return mesh;
}

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

WorldRenderer::WorldRenderer(World& world) : _world(world) {
  // The hook captures this, so the world must not run its Render stage once the renderer is gone.
  world.AddStageHook(Stage::Render, [this] { Render(); });
  _textures.SetUiAtlas([] { return FontAtlas::Ui().image(); });
}

// Walks depth first, a parent before its children, which sets the scene order that later ties fall
// back on. An inactive object hides its whole subtree.
void WorldRenderer::Gather(const GameObject* go) {
  if (!go->activeSelf()) return;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (!comp->IsAlive() || !comp->enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(comp)) {
      _meshes.push_back(mesh);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
      _particles.push_back(ps);
    } else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(comp)) {
      _sprites.push_back(sprite);
    } else if (auto* cam = dynamic_cast<const Camera*>(comp)) {
      _cameras.push_back(cam);
    } else if (auto* light = dynamic_cast<const Light*>(comp)) {
      // The first live, enabled light met in the walk lights the frame; later ones are ignored.
      if (!_light) _light = light;
    } else if (auto* canvas = dynamic_cast<const Canvas*>(comp)) {
      // The canvas pass walks its tree and draws it; nothing below it draws in the world, but its
      // particle systems still move.
      _canvases.push_back(canvas);
      GatherCanvasParticles(go);
      return;
    }
  }
  for (const auto& child : go->children()) Gather(child.get());
}

void WorldRenderer::GatherCanvasParticles(const GameObject* go) {
  // Every component of every interface object is asked each frame, and a failed dynamic_cast
  // walks the whole class tree comparing names: the exact type is one comparison.
  static_assert(std::is_final_v<ParticleSystem>);
  // The exact type test finds every particle system because the class is final, and for the same
  // reason the static_cast below is valid.
  if (!go->activeSelf()) return;
  for (const auto& c : go->components())
    if (Component* comp = c.get(); typeid(*comp) == typeid(ParticleSystem) && comp->IsAlive() && comp->enabled())
      _canvasParticles.push_back(static_cast<ParticleSystem*>(comp));
  for (const auto& child : go->children()) GatherCanvasParticles(child.get());
}

// Draws one frame that uses each pairing of blend mode and known texture, on a culled and on a
// two-sided mesh. Textures registered after this call are not covered, so load them first. With 4
// textures it makes 2 * 3 * 4 = 24 batches of one instance.
void WorldRenderer::WarmUp() {
  if (!_backend) return;
  RenderFrame frame;
  const glm::ivec2 size = _backend->surfaceSize();
  frame.width = std::max(size.x, 1);
  frame.height = std::max(size.y, 1);
  // One speck in the middle of an identity view: drawn, so the driver validates the state, but
  // too small to see, and the next frame clears it anyway.
  const InstanceData speck{glm::scale(glm::mat4(1), glm::vec3(1e-3f)), glm::vec4(1, 1, 1, 0.5f), glm::vec4(0, 0, 1, 1), 1};
  const auto texturesKnown = static_cast<TextureId>(_textures.size());
  for (const MeshId mesh : {MeshId::Box, MeshId::Quad})  // culled, and seen from both sides
    for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive})
      for (TextureId texture = 0; texture < texturesKnown; ++texture) {
        frame.batches.push_back({mesh, texture, blend, static_cast<uint32_t>(frame.instances.size()), 1});
        frame.instances.push_back(speck);
      }
  const glm::vec2 centre(frame.width / 2.0f, frame.height / 2.0f);
  // Adds a half-transparent triangle with legs one pixel long at the centre of the frame; it is
  // used for the sky and for each interface batch.
  auto triangle = [&] {
    for (const glm::vec2 corner : {glm::vec2(0), glm::vec2(1, 0), glm::vec2(0, 1)})
      frame.uiVertices.push_back({centre + corner, corner, glm::vec4(1, 1, 1, 0.5f)});
  };
  // The sky (untextured, opaque) of a pass that clears, then the interface over every texture.
  CameraPass pass{};
  pass.view = pass.projection = glm::mat4(1);
  pass.targetWidth = frame.width;
  pass.targetHeight = frame.height;
  pass.clearFlags = CameraClearFlags::SolidColor;
  pass.background = RenderSettings::emptyColor;
  pass.batchCount = static_cast<uint32_t>(frame.batches.size());
  pass.skyVertexCount = 3;
  triangle();
  frame.cameras.push_back(pass);
  for (TextureId texture = 0; texture < texturesKnown; ++texture) {
    // The batch start is read from the vector's size, so it must be recorded before triangle()
    // adds the three vertices.
    frame.uiBatches.push_back({texture, static_cast<uint32_t>(frame.uiVertices.size()), 3});
    triangle();
  }
  _backend->Draw(frame, _textures);
}

void WorldRenderer::Render() {
  if (!_backend) return;
  _frame.Clear();
  _cameras.clear();
  _meshes.clear();
  _sprites.clear();
  _particles.clear();
  _canvasParticles.clear();
  _canvases.clear();
  // Gather only fills an empty slot, so without this reset the light of an earlier frame would
  // stay, even after its object was destroyed.
  _light = nullptr;
  for (const auto& scene : _world.scenes())
    for (const auto& root : scene->roots()) Gather(root.get());

  const FrameClock& clock = _world.clock();
  // Simulated here, once per frame, and not in CollectCamera: with two cameras the particles would
  // otherwise move twice as fast.
  for (ParticleSystem* ps : _particles) ps->Simulate(clock.deltaTime);
  for (ParticleSystem* ps : _canvasParticles) ps->Simulate(clock.deltaTime);
  for (const MeshRenderer* m : _meshes) {
    const Material* mat = m->drawnMaterial();
    // Several renderers can share a material, so the frame number stamped on it lets the offset
    // advance once per frame. At speed 0.5 and a step of 0.02 s, an offset of 0.995 becomes 1.005
    // and wraps to 0.005.
    if (!mat || mat->scrolledFrame == clock.frameCount || !mat->HasVector("_ScrollSpeed")) continue;
    const glm::vec4 speed = mat->GetVector("_ScrollSpeed");
    // Kept within one repeat so the offset never loses precision.
    mat->scrollOffset = glm::fract(mat->scrollOffset + glm::vec2(speed) * clock.deltaTime);
    mat->scrolledFrame = clock.frameCount;
  }

  const glm::ivec2 size = _backend->surfaceSize();
  _frame.width = size.x;
  _frame.height = size.y;
  FrameLight& light = _frame.light;
  if (_light) {
    light.direction = glm::normalize(_light->transform()->forward());
    light.color = glm::vec3(_light->color.r, _light->color.g, _light->color.b) * _light->intensity;
  } else {
    light.direction = glm::normalize(RenderSettings::defaultLightDirection);
    const Color& c = RenderSettings::defaultLightColor;
    light.color = glm::vec3(c.r, c.g, c.b) * RenderSettings::defaultLightIntensity;
  }
  light.ambientSky = {RenderSettings::ambientSky.r, RenderSettings::ambientSky.g, RenderSettings::ambientSky.b};
  light.ambientGround = {RenderSettings::ambientGround.r, RenderSettings::ambientGround.g,
                         RenderSettings::ambientGround.b};
  light.fog = RenderSettings::fog;
  light.fogStart = RenderSettings::fogStartDistance;
  // Keeps the end beyond the start: with both set to 50 the end becomes 50.001, so the fog range
  // is not zero.
  light.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);

  // Insertion sort: stable (equal depths keep scene order) without std::stable_sort's buffer.
  for (size_t i = 1; i < _cameras.size(); ++i)
    for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j) std::swap(_cameras[j], _cameras[j - 1]);
  // A surface of zero height gets an aspect of 1 instead of a division by zero.
  const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1;
  for (const Camera* cam : _cameras) CollectCamera(*cam, aspect);
  _canvas.Collect(_canvases, size, _textures, _frame);
  _counts = _backend->Draw(_frame, _textures);
}

// Stores the instance once and queues a small item that refers to it by index, so sorting moves
// items and not matrices. _staged and _stagedSources must grow together, as one index serves both.
// Additive items go to the blended list along with alpha ones.
void WorldRenderer::Stage(uint64_t key, int sortingOrder, float distance, const InstanceData& data,
                          const Component* source) {
  const auto index = static_cast<uint32_t>(_staged.size());
  _staged.push_back(data);
  _stagedSources.push_back(source);
  (KeyBlend(key) == BlendMode::Opaque ? _opaque : _blended).push_back({key, sortingOrder, distance, index, 1});
}

// Builds the pass of one camera and appends its instances, batches and sky to the frame. The
// staging lists are emptied first, since their indices hold for one camera only.
void WorldRenderer::CollectCamera(const Camera& camera, float aspect) {
  _opaque.clear();
  _blended.clear();
  _staged.clear();
  _stagedSources.clear();
  CameraPass pass{};
  pass.camera = &camera;
  pass.target = CameraPass::kScreen;
  pass.targetWidth = _frame.width;
  pass.targetHeight = _frame.height;
  if (!camera.targetTexture.empty()) {
    pass.target = _textures.RenderTarget(camera.targetTexture, camera.targetSize.x, camera.targetSize.y);
    const TextureImage& target = _textures.Image(pass.target);
    pass.targetWidth = target.width;
    pass.targetHeight = target.height;
    // A camera that draws into a texture takes its aspect from that texture, not from the screen.
    aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  }
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.projectionMatrix(aspect);
  pass.position = camera.transform()->position();
  pass.clearFlags = camera.clearFlags;
  pass.background = camera.backgroundColor;
  AddSky(camera, pass);
  const glm::mat4 viewProjection = pass.projection * pass.view;
  const Frustum frustum(viewProjection);
  // Clip space spans two units over the height, hence the half. A 60 degree vertical field of view
  // has a projection term of about 1.732, so a frame height of 1080 gives about 935 pixels per
  // unit at depth 1.
  const float pixelsPerUnitAtDepth1 = std::abs(pass.projection[1][1]) * 0.5f * static_cast<float>(_frame.height);
  const auto seen = [&](const Component* c) { return camera.Sees(c->gameObject()->layer); };

  for (const MeshRenderer* m : _meshes) {
    if (!seen(m)) continue;
    const MeshId mesh = MeshLibrary::Find(m->mesh);
    // Count stands for a mesh name that was not found; such a renderer is skipped before the value
    // can index the radii.
    if (mesh == MeshId::Count) continue;
    const glm::mat4 model = m->transform()->localToWorldMatrix();
    const glm::vec3 centre(model[3]);
    // The longest axis is used, so a mesh stretched along one axis is not culled while part of it
    // is still in view.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = BoundingRadius(mesh) * scale;
    if (!frustum.Sees(centre, radius)) continue;
    // Wholly beyond the fog it would be drawn in the background colour: leave it out.
    const float distance = glm::distance(centre, pass.position);
    // Tests the nearest point of the sphere: at distance 105 with radius 10 and fog ending at 100,
    // the near side is at 95 and the mesh is kept.
    if (_frame.light.fog && distance - radius > _frame.light.fogEnd) continue;
    // Perspective divides by the view depth (w); an orthographic view keeps w at 1.
    const float w = (viewProjection * glm::vec4(centre, 1)).w;
    // When the sphere reaches the camera's plane, w is too small or negative for a useful pixel
    // size, so the full mesh is drawn.
    const MeshId drawn = w > radius ? Detail(mesh, model, pixelsPerUnitAtDepth1 / w) : mesh;
    const Material* mat = m->drawnMaterial();
    static const Material kDefault;
    if (!mat) mat = &kDefault;
    BlendMode blend = BlendMode::Opaque;
    // The shader name decides first: "Additive" wins even when the name also holds "Transparent"
    // or the colour is see-through. An alpha below 1 is enough to make any other material blend.
    if (Contains(mat->shader, "Additive"))
      blend = BlendMode::Additive;
    else if (mat->color.a < 1 || Contains(mat->shader, "Transparent"))
      blend = BlendMode::Alpha;
    TextureId texture = TextureRegistry::kWhite;
    if (!mat->texture.empty())
      texture = _textures.Find(mat->texture);
    else if (mat->HasVector("_ScrollSpeed"))
      texture = TextureRegistry::kStripes;
    glm::vec2 tiling(1);
    if (mat->HasVector("_Tiling")) tiling = glm::vec2(mat->GetVector("_Tiling"));
    const InstanceData data{model, ToVec(mat->color), glm::vec4(mat->scrollOffset, tiling),
                            Contains(mat->shader, "Unlit") ? 0.0f : 1.0f};
    Stage(Key(blend, drawn, texture), m->sortingOrder, distance, data, m);
  }
  // Sprites skip the frustum and fog tests and are always alpha blended, so they are sorted with
  // the other see-through items.
  for (const SpriteRenderer* s : _sprites) {
    if (!seen(s)) continue;
    const glm::mat4 model = s->transform()->localToWorldMatrix();
    const glm::vec3 centre(model[3]);
    const InstanceData data{model, ToVec(s->color), glm::vec4(0, 0, 1, 1)};
    Stage(Key(BlendMode::Alpha, MeshId::Quad, _textures.Find(s->sprite)), s->sortingOrder,
          glm::distance(centre, pass.position), data, s);
  }
  // Particles face the camera; one system is one item, so it stays one run of instances.
  const glm::mat4 facing = glm::mat4_cast(camera.transform()->rotation());
  for (ParticleSystem* ps : _particles) {
    if (!seen(ps) || ps->particleCount() == 0) continue;
    const BlendMode blend = ps->renderer.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
    const uint64_t key = Key(blend, MeshId::Quad, _textures.Find(ps->renderer.texture));
    // Taken before the particles are appended, so that the item below covers exactly the instances
    // this system adds.
    const auto first = static_cast<uint32_t>(_staged.size());
    ps->ForEachParticle([&](const Particle& p) {
      const auto [c, size] = ps->LookOf(p);
      glm::mat4 model = facing;
      model[3] = glm::vec4(p.position, 1);
      // glm::scale multiplies on the right, so it scales the axes and leaves the position set
      // above untouched.
      model = glm::scale(model, glm::vec3(size));
      _staged.push_back({model, ToVec(c), glm::vec4(0, 0, 1, 1)});
      _stagedSources.push_back(ps);
    });
    const glm::vec3 centre = ps->transform()->position();
    // The whole system sorts by its transform's position; its particles are drawn in the order
    // they were visited, not by their own depth.
    _blended.push_back({key, ps->sortingOrder, glm::distance(centre, pass.position), first,
                        static_cast<uint32_t>(_staged.size()) - first});
  }

  std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // Equal keys come together to make long batches; within a key the nearest come first, so the
    // depth test can reject what they hide.
    return a.key != b.key ? a.key < b.key : a.distance < b.distance;
  });
  // Ties keep scene order (the staging index), so equal items never flicker between frames.
  std::sort(_blended.begin(), _blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Farther items come first, as blending needs what lies behind to be drawn already: 12 units
    // away is drawn before 5.
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.first < b.first;
  });
  pass.firstBatch = static_cast<uint32_t>(_frame.batches.size());
  // A value no key takes, so each pass opens a batch of its own and cannot extend the last batch
  // of the camera before it.
  uint64_t lastKey = ~0ull;
  for (const auto* list : {&_opaque, &_blended}) {
    lastKey = ~0ull;
    for (const DrawItem& item : *list) {
      const auto at = static_cast<uint32_t>(_frame.instances.size());
      _frame.instances.insert(_frame.instances.end(), _staged.begin() + item.first,
                              _staged.begin() + item.first + item.count);
      _frame.instanceSources.insert(_frame.instanceSources.end(), _stagedSources.begin() + item.first,
                                    _stagedSources.begin() + item.first + item.count);
      // The instances were just appended behind those of the open batch, so raising its count is
      // enough. Only neighbours merge, because the sorted order must hold: keys A, A, B, A make
      // three batches of 2, 1 and 1.
      if (item.key == lastKey) {
        _frame.batches.back().instanceCount += item.count;
        continue;
      }
      lastKey = item.key;
      _frame.batches.push_back({static_cast<MeshId>(item.key >> 16 & 0xff), static_cast<TextureId>(item.key & 0xffff),
                                KeyBlend(item.key), at, item.count});
    }
  }
  pass.batchCount = static_cast<uint32_t>(_frame.batches.size()) - pass.firstBatch;
  _frame.cameras.push_back(pass);
}

// The sky: one quad from the horizon line to the top of the view, shaded from the background
// colour up to the sky colour; below the horizon the clear colour shows.
void WorldRenderer::AddSky(const Camera& camera, CameraPass& pass) {
  // Set even when there is no sky, in which case the count of 0 tells that nothing is to be drawn.
  pass.skyFirstVertex = static_cast<uint32_t>(_frame.uiVertices.size());
  pass.skyVertexCount = 0;
  if (camera.skyColor.a <= 0 || camera.clearFlags != CameraClearFlags::SolidColor) return;
  const float w = static_cast<float>(pass.targetWidth), h = static_cast<float>(pass.targetHeight);
  // In target pixels, with y growing upwards: a horizon of 0.4 on a height of 1000 starts the quad
  // at 400 and ends it at 1000.
  const float horizon = std::clamp(camera.skyHorizon, 0.0f, 1.0f) * h;
  const Color& b = camera.backgroundColor;
  // The sky's alpha is mixed in here and the vertices are opaque, so the quad needs no blending. A
  // background of 0.2 and a sky of 1.0 at alpha 0.5 give 0.6 at the top.
  const Color s = Color::LerpUnclamped(b, camera.skyColor, camera.skyColor.a);
  const glm::vec4 low(b.r, b.g, b.b, 1), high(s.r, s.g, s.b, 1);
  const glm::vec2 uv(0.5f);
  const UiVertex quad[4] = {{{0, horizon}, uv, low}, {{w, horizon}, uv, low}, {{w, h}, uv, high}, {{0, h}, uv, high}};
  for (int i : {0, 1, 2, 0, 2, 3}) _frame.uiVertices.push_back(quad[i]);
  pass.skyVertexCount = 6;
}

bool WorldRenderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
  int w = 0, h = 0;
  // Kept between calls so that repeated screenshots can reuse the memory, with one buffer per
  // thread.
  static thread_local std::vector<uint8_t> pixels;
  if (!_backend || !_backend->ReadPixels(w, h, pixels)) {
    error = "this renderer has no pixels to save (no window)";
    return false;
  }
  return SavePng(path, w, h, pixels, error);
}

}  // namespace engine
