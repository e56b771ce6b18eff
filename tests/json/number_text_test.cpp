/*
 * Checks that plain_decimal_text spells doubles out without an exponent, however large or small:
 * 1.5e-7 becomes 0.00000015, and 6 gets no decimal point.
 */
#include "json/number_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, PlainDecimalsHaveNoExponent) {
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {6, "6"},           {2.5, "2.5"}, {0.1, "0.1"},  {1e21, "1000000000000000000000"}, {1.5e-7, "0.00000015"},
      {-12.25, "-12.25"}, {0, "0"},     {2500, "2500"}};
  for (const auto& c : cases) EXPECT_EQ(qm::json::plain_decimal_text(c.number), c.text) << c.text;
}

}  // namespace
