#pragma once
// The built-in collection as the font tests look at it.
#include <cstddef>

#include "ui/shaper.h"

namespace test_support {

// Index (from 1) of `f` in the built-in collection, 0 when it is not one of them.
inline int builtinNumber(const ui::Font* f) {
  auto faces = ui::builtinCollection();
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].font.get() == f) return int(i) + 1;
  }
  return 0;
}
inline int builtinNumber(const ui::Font& f) { return builtinNumber(&f); }

// A shaper configuration with the built-in collection and no installed fonts.
inline ui::ShaperConfig builtinOnly() {
  ui::ShaperConfig config;
  config.noInstalledFonts = true;
  withCollection(ui::builtinCollection()).apply(config);
  return config;
}

}  // namespace test_support
