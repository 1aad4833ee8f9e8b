#pragma once
// GLSL shared by the fragment shaders: sRGB encoding for targets that do not encode by themselves.
namespace ui::gpu {

// Defines `uniform bool uEncodeSrgb` and `vec4 encoded(vec4 premultipliedLinear)`. Where the
// target stores what it is given, the shader encodes; blending then happens on encoded values,
// which only fractional coverage can show.
inline constexpr const char* kSrgbEncodingGlsl = R"(
uniform bool uEncodeSrgb;
vec4 encoded(vec4 c) {
  if (!uEncodeSrgb || c.a <= 0.0) return c;
  vec3 l = clamp(c.rgb / c.a, 0.0, 1.0);
  vec3 s = mix(l * 12.92, 1.055 * pow(l, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), l));
  return vec4(s * c.a, c.a);
}
)";

}  // namespace ui::gpu
