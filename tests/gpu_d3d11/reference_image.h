#pragma once
// The reference images of the scenes (scenes.h), as the OpenGL ES renderer draws them: checked in
// beside this file, read and compared here. RGBA, 8 bits per channel as stored (sRGB-encoded).
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/png.h"

namespace ui::test {

struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

inline std::filesystem::path referencePath(const std::string& scene) {
  return std::filesystem::path(VUREL_SOURCE_DIR) / "tests" / "gpu_d3d11" / "reference" / (scene + ".png");
}

inline std::filesystem::path outputPath(const std::string& name) {
  return std::filesystem::path(VUREL_BINARY_DIR) / "test-output" / "gpu_d3d11" / (name + ".png");
}

inline bool writeImage(const std::filesystem::path& path, const Pixels& img) {
  return test_support::writePng(path, img.w, img.h, 4, img.rgba.data());
}

inline std::optional<Pixels> readImage(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Pixels img{int(image.width), int(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return img;
}

// How far one image is from another: the largest difference of any channel, and how many pixels
// differ by more than `tolerance` in some channel (with the first of them, for the message).
struct Difference {
  int largest = 0;
  int pixelsOff = 0;
  int firstX = -1, firstY = -1;
};

inline Difference compare(const Pixels& got, const Pixels& want, int tolerance) {
  Difference d;
  for (int y = 0; y < want.h; ++y) {
    for (int x = 0; x < want.w; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        const std::size_t i = (std::size_t(y) * want.w + x) * 4 + c;
        worst = std::max(worst, std::abs(int(got.rgba[i]) - int(want.rgba[i])));
      }
      d.largest = std::max(d.largest, worst);
      if (worst > tolerance && d.pixelsOff++ == 0) {
        d.firstX = x;
        d.firstY = y;
      }
    }
  }
  return d;
}

}  // namespace ui::test
