// The program for quads of one colour that cover their pixels in full: translucent interiors,
// and opaque spans written without blending. Reads position and colour of gpu/quad_vertex.h.

cbuffer Frame : register(b0) {
  float2 viewport;   // target size in pixels
  float2 atlasSize;  // unused here; the coverage program shares the buffer
};

struct VertexIn {
  float2 pos : POSITION;
  float4 color : COLOR;
};

struct PixelIn {
  float4 position : SV_Position;
  nointerpolation float4 color : COLOR;
};

PixelIn vertexMain(VertexIn v) {
  PixelIn o;
  o.position = float4(v.pos.x / viewport.x * 2.0 - 1.0, 1.0 - v.pos.y / viewport.y * 2.0, 0.0, 1.0);
  o.color = v.color;
  return o;
}

float4 pixelMain(PixelIn i) : SV_Target {
  return i.color;
}
