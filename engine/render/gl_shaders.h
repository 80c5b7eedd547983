/*
 * Holds GLSL ES 3.00 sources for two programs, as string constants that the backend compiles at
 * start-up. The world pair transforms each instance's vertices by its own matrix, then lights and
 * fogs the textured colour; the UI pair maps pixel positions to clip space and tints a texture.
 * Attribute locations and uniform names are the contract with the C++ side, which sets up its
 * vertex arrays by number and looks its uniforms up by name.
 */
#pragma once
// The GLES3 backend's shader sources, all in one place.
namespace engine::shaders {

// Instanced world meshes: per-instance model matrix, colour, texture transform and whether it is
// lit. Lighting is a directional light with hemisphere ambient; fog fades into the camera's
// background colour (additive blends fade to nothing instead).
inline constexpr const char* kWorldVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in float iLit;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vLit;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation-and-scale matrix, without inverting it.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vUv = aUv * iUv.zw + iUv.xy;
  vColor = iColor;
  vLit = iLit;
  gl_Position = uViewProjection * world;
}
)";

// Ambient light follows the normal's height: n.y = 1 takes the sky colour, -1 the ground's, 0 an
// even mix. Fog grows linearly with distance from the camera: with start 50 and end 150, a point
// 75 away gets 0.25, so it moves a quarter of the way to the fog colour, or keeps 0.75 of its own
// when additive. Alpha stays unfogged.
inline constexpr const char* kWorldFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vLit;
uniform sampler2D uTexture;
uniform float uAdditive;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 color = base.rgb;
  if (vLit > 0.5) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color = base.rgb * (ambient + uLightColor * diffuse);
  }
  float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  if (uAdditive > 0.5)
    color *= 1.0 - fog;
  else
    color = mix(color, uFogColor, fog);
  fragColor = vec4(color, base.a);
}
)";

// The UI: pixel positions, origin bottom-left.
inline constexpr const char* kUiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No lighting or fog: with a white texture the result is just the interpolated vertex colour,
// which is how skies are drawn.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::shaders
