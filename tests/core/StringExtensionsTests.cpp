/*
 * Pins down how numbers are shortened to K, M and B by comparing tables of inputs with exact
 * strings. In the integer forms a small offset that depends on the range is subtracted before the
 * scaled value is rounded, so 1,000,000 reads 995K in one form and 1M in another. Many rows
 * therefore sit right beside a range limit or a rounding point. The tests share no state, and a
 * failed EXPECT lets its loop go on, so the input is streamed into the message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/StringExtensions.h"

namespace kitout {
namespace {

struct IntCase {
  int64_t n;
  const char* text;
};

TEST(StringExtensionsTest, FormatNumberOver10K) {
  // Negative input keeps its plain digits, down to INT64_MIN, which has no positive counterpart in
  // 64 bits. From 100,000 the offset is 500, so 100,500 gives exactly 100 and stays 100K; from
  // 1,000,000 it is 5,000, so 1,234,567 gives 1229.567 and reads 1230K.
  const std::vector<IntCase> cases = {
      {0, "0"},          {-12'345'678, "-12345678"}, {9'999, "9999"},        {10'000, "10K"},
      {12'549, "12K"},   {12'550, "13K"},            {99'549, "99K"},        {99'550, "100K"},
      {99'999, "100K"},  {100'000, "100K"},          {100'499, "100K"},      {100'500, "100K"},
      {101'000, "101K"}, {999'999, "999K"},          {1'000'000, "995K"},    {1'234'567, "1230K"},
      {9'999'999, "9995K"}, {10'000'000, "10M"},     {12'345'678, "12M"},    {999'999'999, "999M"},
      {1'000'000'000, "995M"}, {1'234'567'890, "1230M"}, {9'999'999'999, "9995M"}, {12'345'678'901, "12B"},
      {INT64_MAX, "9223372037B"}, {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatNumberOver10K(c.n), c.text) << c.n;
}

// Every integer of a range edge gives the rounding of its exact quotient (no binary drift): around
// each rounding point n = offset + scale * (k + 0.5), the result steps exactly there.
TEST(StringExtensionsTest, IntegerFormsStepExactlyAtHalfUnits) {
  for (int64_t k = 10; k < 1000; k += 37) {
    const int64_t edge = 50 + 1000 * k + 500;  // first n rounding up to k + 1 in the 10K..99K range
    // The offset of 50 ends at 99,999, so edge would be wrong beyond it: k takes 10, 47 and 84,
    // then 121 gives 121,550 and stops the loop.
    if (edge > 99'999) break;
    EXPECT_EQ(StringExtensions::FormatNumberOver10K(edge - 1), std::to_string(k) + "K");
    EXPECT_EQ(StringExtensions::FormatNumberOver10K(edge), std::to_string(k + 1) + "K");
  }
  // Two decimals in the 1,000..9,999 range of FormatNumber: 1,229.5 + 5 rounds to 1.23.
  EXPECT_EQ(StringExtensions::FormatNumber(int64_t{1'229}), "1.22K");   // 1224/1000 = 1.224
  EXPECT_EQ(StringExtensions::FormatNumber(int64_t{1'230}), "1.23K");   // 1.225 rounds away
  // One decimal is kept in this range, and a trailing zero is dropped: 10.0 reads 10K.
  EXPECT_EQ(StringExtensions::FormatNumber(int64_t{10'099}), "10K");    // 10.049
  EXPECT_EQ(StringExtensions::FormatNumber(int64_t{10'100}), "10.1K");  // 10.05
}

TEST(StringExtensionsTest, FormatNumberInteger) {
  // Billions keep one decimal here, so 1,234,567,890 reads 1.2B, while the float form gives 1.23B.
  const std::vector<IntCase> cases = {
      {-5, "-5"},              {0, "0"},                  {999, "999"},          {1'000, "1K"},
      {1'234, "1.23K"},        {1'015, "1.01K"},          {9'999, "9.99K"},      {12'345, "12.3K"},
      {99'999, "99.9K"},        {123'456, "123K"},         {1'000'000, "1M"},     {1'234'567, "1.23M"},
      {12'345'678, "12.3M"},   {123'456'789, "123M"},     {1'000'000'000, "1B"}, {1'234'567'890, "1.2B"},
      {-1'234'567'890, "-1234567890"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatNumber(c.n), c.text) << c.n;
  EXPECT_EQ(StringExtensions::FormatNumber(int32_t{12'345}), "12.3K");
}

TEST(StringExtensionsTest, FormatNumberOverTenMillionGroupsDigits) {
  // Zero gives an empty string, and negative values are grouped like positive ones.
  const std::vector<IntCase> cases = {
      {0, ""},          {7, "7"},           {999, "999"},           {1'000, "1,000"},
      {1'234'567, "1,234,567"}, {9'999'999, "9,999,999"}, {10'000'000, "10M"}, {-1'234, "-1,234"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatNumberOverTenMillion(c.n), c.text) << c.n;
}

TEST(StringExtensionsTest, FormatNumberFloat) {
  struct Case {
    float n;
    const char* text;
  };
  // The range is chosen before rounding: 9999.999 is still below 10,000, so it prints two decimals
  // as 10000.00, not 10K.
  const std::vector<Case> cases = {
      {1234.5f, "1234.50"},   {0.0f, "0.00"},         {-3.0f, "-3.00"},       {0.125f, "0.13"},  // exact tie: away
      {-0.125f, "-0.13"},     {0.001f, "0.00"},       {9999.99f, "9999.99"},  {9999.999f, "10000.00"},
      {10'000.0f, "10K"},     {12'345.0f, "12.3K"},   {10'100.0f, "10.1K"},   {99'999.0f, "99.9K"},
      {100'000.0f, "100K"},  {123'456.0f, "123K"},   {1'000'000.0f, "1M"},   {1'234'567.0f, "1.23M"},
      {10'000'000.0f, "10M"}, {123'456'789.0f, "123M"}, {1'000'000'000.0f, "1B"}, {1'234'567'890.0f, "1.23B"},
      {4503599627370496.0f, "4503599.62B"}, {99'949.0f, "99.9K"}, {99'950.0f, "99.9K"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatNumber(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace kitout
