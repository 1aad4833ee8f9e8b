/*
 * Builds the coverage program, which draws every quad kind. The vertex stage passes each vertex's
 * fields flat to the fragment stage, which takes coverage from the glyph atlas or computes it for
 * a plain or rounded rectangle, multiplies it by the plain and rounded clips and scales the colour
 * by it. setAttributes() feeds locations 0 to 5 from QuadVertex in the order the shader declares
 * them.
 */
#include "gpu/gl/quad_shader.h"

#include <cstddef>
#include <string>

#include "gpu/quad_vertex.h"
#include "gpu/gl/shader_program.h"
#include "gpu/gl/srgb_encoding.h"

namespace ui::gpu {
namespace {

const char* const kVertexSource = R"(#version 300 es
uniform vec2 uViewport;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec4 aRoundedClip;
out vec2 vPos;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vParams;
flat out vec4 vClip;
flat out vec4 vRoundedClip;
void main() {
  vPos = aPos;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  vClip = aClip;
  vRoundedClip = aRoundedClip;
  gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Coverage is the share of the pixel's square inside the shape: exact for rectangles, and from
// the signed distance at the pixel's centre where corners are rounded.
const char* const kFragmentHead = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
in vec2 vPos;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vParams;
flat in vec4 vClip;
flat in vec4 vRoundedClip;
out vec4 fragColor;
)";

// For a pixel centred at x 10.5 and a rectangle starting at 10.25, the x share is min(11, end) -
// max(10, 10.25) = 0.75; the rounded case takes the signed distance to the shape, negative inside,
// limits the radius to half the shorter side and ramps coverage over one pixel with 0.5 - d.
// vParams.x above 0.5 selects a glyph, whose atlas texel is the position offset by vShape.xy;
// vParams.y and z are the shape's and the clip's radii, and a radius of 0 reduces to the plain
// rectangle.
const char* const kFragmentBody = R"(

float rectCoverage(vec2 p, vec4 r) {
  vec2 c = clamp(min(p + 0.5, r.zw) - max(p - 0.5, r.xy), 0.0, 1.0);
  return c.x * c.y;
}

float roundedCoverage(vec2 p, vec4 r, float radius) {
  float cover = rectCoverage(p, r);
  vec2 halfSize = 0.5 * (r.zw - r.xy);
  radius = min(radius, min(halfSize.x, halfSize.y));
  if (radius <= 0.0) return cover;
  vec2 q = abs(p - 0.5 * (r.xy + r.zw)) - halfSize + radius;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  return min(cover, clamp(0.5 - d, 0.0, 1.0));
}

void main() {
  float cover;
  if (vParams.x > 0.5) {
    cover = texture(uAtlas, (vPos + vShape.xy) / uAtlasSize).r;
  } else {
    cover = roundedCoverage(vPos, vShape, vParams.y);
  }
  cover *= rectCoverage(vPos, vClip) * roundedCoverage(vPos, vRoundedClip, vParams.z);
  fragColor = encoded(vColor * cover);
}
)";

}  // namespace

Result<QuadShader> QuadShader::create() {
  // The body calls encoded(), declared by neither head nor body, so the sRGB snippet goes between
  // them.
  const std::string fragment = std::string(kFragmentHead) + kSrgbEncodingGlsl + kFragmentBody;
  auto program = buildProgram(kVertexSource, fragment.c_str());
  if (!program) return std::unexpected(program.error());
  QuadShader s;
  s.program = std::move(*program);
  s.viewport = glGetUniformLocation(s.program.get(), "uViewport");
  s.atlas = glGetUniformLocation(s.program.get(), "uAtlas");
  s.atlasSize = glGetUniformLocation(s.program.get(), "uAtlasSize");
  s.encodeSrgb = glGetUniformLocation(s.program.get(), "uEncodeSrgb");
  // An unused uniform is dropped by the compiler and reports -1 as well.
  if (s.viewport < 0 || s.atlas < 0 || s.atlasSize < 0 || s.encodeSrgb < 0) {
    return std::unexpected(Error{"gpu: the shader program lacks one of its uniforms"});
  }
  return s;
}

void QuadShader::setAttributes() {
  struct Field {
    GLint size;
    std::size_t offset;
  };
  // Index i is the attribute location, so this order must match the layout locations 0 to 5 in the
  // vertex source.
  const Field fields[] = {
      {2, offsetof(QuadVertex, x)},      {4, offsetof(QuadVertex, color)},
      {4, offsetof(QuadVertex, shape)},  {4, offsetof(QuadVertex, params)},
      {4, offsetof(QuadVertex, clip)},   {4, offsetof(QuadVertex, roundedClip)},
  };
  for (GLuint i = 0; i < std::size(fields); ++i) {
    glEnableVertexAttribArray(i);
    // The offset is taken as a pointer into the buffer bound to GL_ARRAY_BUFFER, which must be
    // bound first.
    glVertexAttribPointer(i, fields[i].size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(fields[i].offset));
  }
}

}  // namespace ui::gpu
