#include "platform/render/ShaderLibrary.h"

namespace ql {

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out float vFog;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of rotation * scale without a matrix inverse: divide by the squared scale.
  vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                 dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
  vWorldPos = world.xyz;
  vUv = aUv;
  vTint = iTint;
  float d = length(world.xyz - uCameraPos);
  vFog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vFog;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec2 uUvScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec3 uLightColor[8];
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform int uFogPerPixel;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vTint;
  if (uHasTexture != 0) base *= texture(uTexture, vUv * uUvScale);
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    // Ambient brighter from above than below gives shapes some relief in the shade.
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    light += uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < 8; ++i) {
      if (i >= uLightCount) break;
      vec3 toLight = uLightPosRange[i].xyz - vWorldPos;
      float dist = length(toLight);
      float fall = clamp(1.0 - dist / uLightPosRange[i].w, 0.0, 1.0);
      light += uLightColor[i] * fall * fall * max(dot(n, toLight / max(dist, 1e-4)), 0.0);
    }
    rgb *= light;
  }
  rgb += uEmissive;
  if (uFogOn != 0) {
    float f = vFog;
    if (uFogPerPixel != 0) {
      float d = length(vWorldPos - uCameraPos);
      f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    }
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
  float h = dir.y;
  vec3 sky = mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55));
  // Below the horizon: the horizon colour, a little darker towards the ground.
  sky = h < 0.0 ? uHorizon * (1.0 - 0.25 * clamp(-h * 3.0, 0.0, 1.0)) : sky;
  float sun = max(dot(dir, -uSunDir), 0.0);
  sky += uSunColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(sky, 1.0);
}
)";

const char* kParticleVs = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = c;
  vColor = iColor;
  vec3 p = iPositionSize.xyz + (uRight * c.x + uUp * c.y) * (0.5 * iPositionSize.w);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.003) discard;
  // Additive light is premultiplied; smoke and blood blend by alpha.
  fragColor = uAdditive != 0 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

const char* kLineVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kOverlayVs = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

const char* kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

std::string ShaderLibrary::source(ShaderProgram program, ShaderStage stage, bool es) {
  std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision mediump sampler2D;\n"
                     : "#version 330 core\n";
  bool vs = stage == ShaderStage::Vertex;
  switch (program) {
    case ShaderProgram::Mesh:
      s += vs ? kMeshVs : kMeshFs;
      break;
    case ShaderProgram::Sky:
      s += vs ? kSkyVs : kSkyFs;
      break;
    case ShaderProgram::Particle:
      s += vs ? kParticleVs : kParticleFs;
      break;
    case ShaderProgram::Line:
      s += vs ? kLineVs : kLineFs;
      break;
    case ShaderProgram::Overlay:
      s += vs ? kOverlayVs : kOverlayFs;
      break;
  }
  return s;
}

const char* ShaderLibrary::name(ShaderProgram program) {
  switch (program) {
    case ShaderProgram::Mesh:
      return "mesh";
    case ShaderProgram::Sky:
      return "sky";
    case ShaderProgram::Particle:
      return "particle";
    case ShaderProgram::Line:
      return "line";
    case ShaderProgram::Overlay:
      return "overlay";
  }
  return "?";
}

}  // namespace ql
