#pragma once
// Saves test images as PNG files for a person to look at, through libpng's simplified API.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace test_support {

// `pixels` holds `height` rows of `width` pixels of `channels` bytes (3: RGB, 4: RGBA), top first.
inline bool writePng(const std::filesystem::path& path, int width, int height, int channels,
                     const std::uint8_t* pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&image, path.string().c_str(), 0, pixels, 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace test_support
