// The API-neutral part of the renderer builds for every back end, so it must not lean on any
// window system's or graphics API's headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(NeutralGpuCode, IncludesNoWindowSystemOrGraphicsApiHeader) {
  const std::filesystem::path dir = std::filesystem::path(VUREL_SOURCE_DIR) / "ui" / "src" / "gpu";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#include", 0) != 0) continue;
      for (const char* api : {"GLES", "GL/", "EGL", "X11", "windows.h", "d3d", "dxgi", "gpu/gl/", "gpu/egl/"}) {
        EXPECT_EQ(line.find(api), std::string::npos) << entry.path().filename() << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 5);
}

}  // namespace
