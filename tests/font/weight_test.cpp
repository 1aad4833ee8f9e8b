/*
 * Checks that ui::weightClass maps each hundred from 100 to 900 to itself, and any other weight
 * (zero, negative, above 900 or between classes) to 400.
 */
#include <gtest/gtest.h>

#include "ui/font.h"

namespace {

TEST(WeightClass, TheNineWeightsStandForTheirClassAndEverythingElseFor400) {
  struct Case { int weight; int wantClass; };
  const Case cases[] = {
      {100, 100}, {200, 200}, {300, 300}, {400, 400}, {500, 500}, {600, 600}, {700, 700},
      {800, 800}, {900, 900},
      {0, 400}, {-100, 400}, {50, 400}, {450, 400}, {1000, 400}, {650, 400}, {99, 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::weightClass(static_cast<ui::FontWeight>(c.weight)), c.wantClass) << c.weight;
  }
}

}  // namespace
