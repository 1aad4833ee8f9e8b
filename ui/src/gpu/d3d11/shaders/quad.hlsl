// The coverage program: every quad of the batches (see gpu/quad_vertex.h). Coverage is the share
// of the pixel's square inside the shape: exact for rectangles, and from the signed distance at
// the pixel's centre where corners are rounded. Macros stand in for functions, which the shader
// compiler we use cannot call.

cbuffer Frame : register(b0) {
  float2 viewport;   // target size in pixels
  float2 atlasSize;  // glyph atlas size in texels
};
Texture2D<float> atlas : register(t0);
SamplerState atlasSampler : register(s0);

struct VertexIn {
  float2 pos : POSITION;
  float4 color : COLOR;
  float4 shape : TEXCOORD0;
  float4 params : TEXCOORD1;
  float4 clip : TEXCOORD2;
  float4 roundedClip : TEXCOORD3;
};

struct PixelIn {
  float4 position : SV_Position;
  float2 pos : TEXCOORD0;
  nointerpolation float4 color : COLOR;
  nointerpolation float4 shape : TEXCOORD1;
  nointerpolation float4 params : TEXCOORD2;
  nointerpolation float4 clip : TEXCOORD3;
  nointerpolation float4 roundedClip : TEXCOORD4;
};

PixelIn vertexMain(VertexIn v) {
  PixelIn o;
  o.position = float4(v.pos.x / viewport.x * 2.0 - 1.0, 1.0 - v.pos.y / viewport.y * 2.0, 0.0, 1.0);
  o.pos = v.pos;
  o.color = v.color;
  o.shape = v.shape;
  o.params = v.params;
  o.clip = v.clip;
  o.roundedClip = v.roundedClip;
  return o;
}

// OUT = the share of the pixel at P inside the rectangle R (min in xy, max in zw).
#define RECT_COVERAGE(OUT, P, R) \
  { \
    float2 rc_ = saturate(min((P) + 0.5, (R).zw) - max((P) - 0.5, (R).xy)); \
    OUT = rc_.x * rc_.y; \
  }

// OUT = the share of the pixel at P inside R with corners of RADIUS (capped at half the size).
// The rectangle's share is written out again: the compiler expands no macro inside another's body.
#define ROUNDED_COVERAGE(OUT, P, R, RADIUS) \
  { \
    float2 rc_ = saturate(min((P) + 0.5, (R).zw) - max((P) - 0.5, (R).xy)); \
    float cover_ = rc_.x * rc_.y; \
    float2 half_ = 0.5 * ((R).zw - (R).xy); \
    float radius_ = min(RADIUS, min(half_.x, half_.y)); \
    OUT = cover_; \
    if (radius_ > 0.0) { \
      float2 q_ = abs((P) - 0.5 * ((R).xy + (R).zw)) - half_ + radius_; \
      float d_ = length(max(q_, 0.0)) + min(max(q_.x, q_.y), 0.0) - radius_; \
      OUT = min(cover_, saturate(0.5 - d_)); \
    } \
  }

float4 pixelMain(PixelIn i) : SV_Target {
  float cover;
  if (i.params.x > 0.5) {
    cover = atlas.Sample(atlasSampler, (i.pos + i.shape.xy) / atlasSize);
  } else {
    ROUNDED_COVERAGE(cover, i.pos, i.shape, i.params.y)
  }
  float clipCover;
  RECT_COVERAGE(clipCover, i.pos, i.clip)
  float roundedClipCover;
  ROUNDED_COVERAGE(roundedClipCover, i.pos, i.roundedClip, i.params.z)
  // Premultiplied linear light; the sRGB target encodes it.
  return i.color * (cover * clipCover * roundedClipCover);
}
