/*
 * Turns a RenderFrame into OpenGL ES calls. Creation links both programs, uploads every library
 * mesh into its own vertex array and fails with a message if a step goes wrong. Each Draw uploads
 * the frame's instances and UI vertices, runs the camera passes in order, each into the screen or
 * a render texture, and finishes with the UI on the screen. Textures and render targets are made
 * on first use and cached by texture id. GL state carries over from one call to the next, so the
 * order of binds, program switches and depth mask changes matters throughout.
 */
#include "engine/render/gles3_render_backend.h"

#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_api.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture_registry.h"

namespace engine {

namespace {

// Returns the shader's name, or 0 with the driver's log in error; GL never gives a real shader the
// name 0, so callers can test for it.
unsigned Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = gl::CreateShader(type);
  // The null length array tells GL that the source is null-terminated.
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds a program from both sources, or returns 0 with error naming the stage that failed.
unsigned Link(const char* vertex, const char* fragment, std::string& error) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) return 0;
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  gl::LinkProgram(program);
  // A shader attached to a program is only marked for deletion here; GL frees it when the program
  // goes, so nothing else has to keep track of it.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    gl::DeleteProgram(program);
    return 0;
  }
  return program;
}

// With a buffer bound, GL reads the pointer arguments of its attribute calls as byte offsets into
// that buffer, hence the cast.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Sets blending and depth writes together: opaque surfaces write depth, while blended ones only
// test against it, so they do not hide blended surfaces drawn after them.
void SetBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque:
      gl::Disable(GL_BLEND);
      gl::DepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      gl::Enable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
      // 0.5 = 0.75. The colour factors would give 0.5.
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl::DepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      gl::Enable(GL_BLEND);
      // Adds the colour scaled by its alpha and leaves the destination's alpha as it was.
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      gl::DepthMask(GL_FALSE);
      break;
  }
}

}  // namespace

// Has to run with the context's functions loaded, since Init calls GL straight away. If Init
// fails, the half-built backend is destroyed here and its destructor releases what was already
// made.
std::unique_ptr<Gles3RenderBackend> Gles3RenderBackend::Create(std::function<glm::ivec2()> surfaceSize,
                                                               std::string& error) {
  if (!gl::Loaded()) {
    error = "no OpenGL ES context";
    return nullptr;
  }
  std::unique_ptr<Gles3RenderBackend> b(new Gles3RenderBackend());
  b->_surfaceSize = std::move(surfaceSize);
  if (!b->Init(error)) return nullptr;
  return b;
}

bool Gles3RenderBackend::Init(std::string& error) {
  _world.id = Link(shaders::kWorldVertex, shaders::kWorldFragment, error);
  if (!_world.id) return false;
  _ui.id = Link(shaders::kUiVertex, shaders::kUiFragment, error);
  if (!_ui.id) return false;
  // GL reports -1 for a name the linked program does not use, and setting uniform -1 is silently
  // ignored. A uniform renamed only in the shader therefore raises no error; its value just stops
  // arriving.
  const auto at = [](const Program& p, const char* name) { return gl::GetUniformLocation(p.id, name); };
  _world.viewProjection = at(_world, "uViewProjection");
  _world.texture = at(_world, "uTexture");
  _world.additive = at(_world, "uAdditive");
  _world.lightDirection = at(_world, "uLightDirection");
  _world.lightColor = at(_world, "uLightColor");
  _world.ambientSky = at(_world, "uAmbientSky");
  _world.ambientGround = at(_world, "uAmbientGround");
  _world.cameraPosition = at(_world, "uCameraPosition");
  _world.fogColor = at(_world, "uFogColor");
  _world.fog = at(_world, "uFog");
  _ui.texture = at(_ui, "uTexture");
  _ui.screen = at(_ui, "uScreen");

  gl::GenBuffers(1, &_instanceBuffer);
  // Goes through the MeshId values in order, so that a mesh's place in _meshes equals its id; Draw
  // indexes by it.
  for (int i = 0; i < static_cast<int>(MeshId::Count); ++i) {
    const MeshData& data = MeshLibrary::Get(static_cast<MeshId>(i));
    Mesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    gl::GenVertexArrays(1, &m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::GenBuffers(1, &m.ibo);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array must be bound already: it records the index buffer binding itself, while
    // for vertex data it records the buffer bound at each VertexAttribPointer call.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    // Locations 3 to 9 are the per-instance inputs of the world vertex shader; divisor 1 advances
    // them once per instance instead of once per vertex. Their pointers are left to Draw, because
    // they change with each batch.
    for (GLuint loc = 3; loc <= 9; ++loc) {
      gl::EnableVertexAttribArray(loc);
      gl::VertexAttribDivisor(loc, 1);
    }
    _meshes.push_back(m);
  }
  gl::GenVertexArrays(1, &_uiVao);
  gl::GenBuffers(1, &_uiBuffer);
  gl::BindVertexArray(_uiVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
  // Unbinds the vertex array so that a later index buffer binding cannot alter the UI's.
  gl::BindVertexArray(0);
  if (GLenum e = gl::GetError(); e != GL_NO_ERROR) {
    error = "OpenGL ES error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

// Needs the context that made the objects to be current. It also copes with an Init that stopped
// early, since GL ignores the name 0 in these delete calls. Colour textures of render targets are
// in _textures and go with the rest.
Gles3RenderBackend::~Gles3RenderBackend() {
  if (!gl::Loaded()) return;
  for (const Mesh& m : _meshes) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
  gl::DeleteBuffers(1, &_instanceBuffer);
  gl::DeleteVertexArrays(1, &_uiVao);
  gl::DeleteBuffers(1, &_uiBuffer);
  for (const Target& t : _targets) {
    if (t.framebuffer) gl::DeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
  }
  if (!_textures.empty()) gl::DeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data());
  gl::DeleteProgram(_world.id);
  gl::DeleteProgram(_ui.id);
}

// Returns the GL texture for a registry id, uploading the image the first time. Zero in _textures
// marks an id not uploaded yet; once it is set, the registry's image is not read again. Only the
// uploading path leaves the texture bound, so callers bind the result themselves.
unsigned Gles3RenderBackend::Texture(TextureId id, const TextureRegistry& textures) {
  // Ids index the list directly: id 5 with three entries grows it to six, the new ones zero.
  if (id >= _textures.size()) _textures.resize(id + 1u, 0);
  if (_textures[id]) return _textures[id];
  const TextureImage& image = textures.Image(id);
  GLuint t = 0;
  gl::GenTextures(1, &t);
  gl::BindTexture(GL_TEXTURE_2D, t);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A null pointer allocates storage of the given size without filling it, for images that have no
  // pixels.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.empty() ? nullptr : image.rgba.data());
  const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL's default minifying filter expects mipmaps, and a texture lacking them would be incomplete
  // and sample as black, so the filter is set in both branches.
  if (image.mipmaps) {
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  _textures[id] = t;
  return t;
}

// Directs drawing to the pass's target and sets the viewport to match, as the viewport does not
// follow the framebuffer.
void Gles3RenderBackend::BindTarget(const CameraPass& pass, const RenderFrame& frame, const TextureRegistry& textures) {
  if (pass.target == CameraPass::kScreen) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, frame.width, frame.height);
    return;
  }
  if (pass.target >= _targets.size()) _targets.resize(pass.target + 1u);
  // The reference is taken after the resize, which may move the elements. Texture below grows a
  // different list, so it stays valid.
  Target& target = _targets[pass.target];
  if (!target.framebuffer) {
    // The colour attachment is the same GL texture that batches sample by this id, so what a pass
    // draws here shows wherever the texture is used. The depth buffer is created once, at the size
    // of the first pass to use the target.
    const unsigned color = Texture(pass.target, textures);
    gl::GenFramebuffers(1, &target.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl::GenRenderbuffers(1, &target.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, target.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, pass.targetWidth, pass.targetHeight);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  gl::Viewport(0, 0, pass.targetWidth, pass.targetHeight);
}

// Draws the whole frame and leaves the screen's framebuffer bound, which ReadPixels reads from.
DrawCounts Gles3RenderBackend::Draw(const RenderFrame& frame, const TextureRegistry& textures) {
  _lastWidth = frame.width;
  _lastHeight = frame.height;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, frame.width, frame.height);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Clear obeys the depth mask, so depth writes must be on before depth is cleared; the same goes
  // for the clears of each pass below.
  gl::DepthMask(GL_TRUE);
  const Color& empty = RenderSettings::emptyColor;
  gl::ClearColor(empty.r, empty.g, empty.b, 1);
  gl::ClearDepthf(1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (!frame.instances.empty()) {
    const size_t bytes = frame.instances.size() * sizeof(InstanceData);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Growing to twice the need avoids a new size every time a frame gets a little larger: 1000
    // bytes set the capacity to 2000, which then serves any frame up to that.
    if (bytes > _instanceCapacity) _instanceCapacity = bytes * 2;
    // Orphan the old storage so the driver need not wait for last frame's draws.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
  }

  // The UI's vertices go up first: camera passes draw their skies from them.
  if (!frame.uiVertices.empty()) {
    gl::BindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    const size_t bytes = frame.uiVertices.size() * sizeof(UiVertex);
    if (bytes > _uiCapacity) _uiCapacity = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiCapacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.uiVertices.data());
    gl::UseProgram(_ui.id);
    gl::Uniform1i(_ui.texture, 0);
    gl::Uniform2f(_ui.screen, static_cast<float>(frame.width), static_cast<float>(frame.height));
  }

  // Uniform calls act on the current program, so this comes before the light values. They stay
  // stored in the program and serve all passes, even when a sky switches programs in between.
  gl::UseProgram(_world.id);
  gl::Uniform1i(_world.texture, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  const FrameLight& light = frame.light;
  gl::Uniform3f(_world.lightDirection, light.direction.x, light.direction.y, light.direction.z);
  gl::Uniform3f(_world.lightColor, light.color.x, light.color.y, light.color.z);
  gl::Uniform3f(_world.ambientSky, light.ambientSky.x, light.ambientSky.y, light.ambientSky.z);
  gl::Uniform3f(_world.ambientGround, light.ambientGround.x, light.ambientGround.y, light.ambientGround.z);
  // The world is left-handed (x right, y up, z forward) and the view mirrors z, so outward faces
  // wind clockwise on screen.
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  // Equal depth passes, so of two opaque surfaces at exactly the same depth the one drawn later
  // shows.
  gl::DepthFunc(GL_LEQUAL);
  for (const CameraPass& pass : frame.cameras) {
    BindTarget(pass, frame, textures);
    // Any other flag clears nothing, and the pass draws over the colour and depth already in its
    // target.
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
      gl::DepthMask(GL_TRUE);
      gl::ClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (pass.skyVertexCount > 0) DrawSky(pass, textures);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
      gl::DepthMask(GL_TRUE);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    // Set for each pass because DrawSky turns the depth test off.
    gl::Enable(GL_DEPTH_TEST);
    const glm::mat4 viewProjection = pass.projection * pass.view;
    gl::UniformMatrix4fv(_world.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform3f(_world.cameraPosition, pass.position.x, pass.position.y, pass.position.z);
    gl::Uniform3f(_world.fogColor, pass.background.r, pass.background.g, pass.background.b);
    gl::Uniform3f(_world.fog, light.fogStart, light.fogEnd, light.fog ? 1.0f : 0.0f);
    // Each pass owns a run of the shared batch list: first 4 and count 3 draw batches 4, 5 and 6.
    for (uint32_t i = pass.firstBatch; i < pass.firstBatch + pass.batchCount; ++i) {
      const DrawBatch& b = frame.batches[i];
      SetBlend(b.blend);
      // Flat quads (sprites, particles) are seen from both sides.
      if (b.mesh == MeshId::Quad)
        gl::Disable(GL_CULL_FACE);
      else
        gl::Enable(GL_CULL_FACE);
      gl::Uniform1f(_world.additive, b.blend == BlendMode::Additive ? 1.0f : 0.0f);
      gl::BindTexture(GL_TEXTURE_2D, Texture(b.texture, textures));
      const Mesh& m = _meshes[static_cast<size_t>(b.mesh)];
      gl::BindVertexArray(m.vao);
      gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
      // The instanced draw call has no first-instance argument, so the attribute pointers are
      // moved instead: a batch starting at instance 10 reads from 10 * sizeof(InstanceData) bytes
      // into the buffer.
      const size_t base = b.firstInstance * sizeof(InstanceData);
      // A mat4 fills four attribute locations, one column each: k = 2 feeds location 5 from 32
      // bytes into the model matrix.
      for (GLuint k = 0; k < 4; ++k)
        gl::VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                Offset(base + offsetof(InstanceData, model) + k * sizeof(glm::vec4)));
      gl::VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, color)));
      gl::VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, uvTransform)));
      gl::VertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + offsetof(InstanceData, lit)));
      gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
    }
  }

  // The last pass may have drawn into a render texture, while the UI belongs on the screen.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, frame.width, frame.height);
  if (!frame.uiBatches.empty()) {
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    BlendMode blend = BlendMode::Alpha;
    // Makes GL agree with the local variable, since the world batches may have left another mode;
    // after this, only a change of mode costs calls.
    SetBlend(blend);
    gl::UseProgram(_ui.id);
    // Set again because DrawSky stores its own target's size in the same uniform.
    gl::Uniform2f(_ui.screen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    gl::BindVertexArray(_uiVao);
    for (const UiBatch& b : frame.uiBatches) {
      if (b.blend != blend) SetBlend(blend = b.blend);
      gl::BindTexture(GL_TEXTURE_2D, Texture(b.texture, textures));
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    }
  }
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
  return CountDraws(frame);
}

// Untextured, without depth, then back to the world program for the pass's meshes.
void Gles3RenderBackend::DrawSky(const CameraPass& pass, const TextureRegistry& textures) {
  // Without the depth test GL writes no depth either, so the depth just cleared stays at the far
  // value and any mesh can cover the sky.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  gl::UseProgram(_ui.id);
  // Scales by the pass's own target: at a width of 256, x = 128 lands in the middle and 256 on the
  // right edge.
  gl::Uniform2f(_ui.screen, static_cast<float>(pass.targetWidth), static_cast<float>(pass.targetHeight));
  gl::BindTexture(GL_TEXTURE_2D, Texture(TextureRegistry::kWhite, textures));
  gl::BindVertexArray(_uiVao);
  gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(pass.skyFirstVertex), static_cast<GLsizei>(pass.skyVertexCount));
  // The caller goes on to set world uniforms, which would otherwise go to the UI program.
  gl::UseProgram(_world.id);
}

// Copies the last drawn frame out as RGBA, four bytes per pixel; false before the first Draw, when
// the size is still zero.
bool Gles3RenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = _lastWidth;
  height = _lastHeight;
  if (width <= 0 || height <= 0) return false;
  const size_t row = static_cast<size_t>(width) * 4;
  _readBuffer.resize(row * height);
  // Rows are packed without padding, matching the row size used for the copy below.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _readBuffer.data());
  // GL reads bottom-up; images are stored top row first.
  rgba.resize(_readBuffer.size());
  // With a height of 4, output row 0 comes from row 3 of the read buffer and row 3 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &_readBuffer[static_cast<size_t>(height - 1 - y) * row], row);
  // GL keeps an error flag until it is asked for, so a failure in an earlier call also makes this
  // return false.
  return gl::GetError() == GL_NO_ERROR;
}

void Gles3RenderBackend::Finish() { gl::Finish(); }

std::string Gles3RenderBackend::rendererName() const {
  const GLubyte* s = gl::GetString(GL_RENDERER);
  // GetString returns null when it fails, for example without a context, and a std::string must
  // not be built from null.
  return s ? reinterpret_cast<const char*>(s) : "?";
}

}  // namespace engine
