#include "core/StringExtensions.h"

#include <cmath>
#include <cstdio>

namespace kitout {
namespace {

// A non-negative decimal number as digit texts, exact for every value these forms meet.
struct Decimal {
  std::string whole;     // integer digits, most significant first, at least one digit
  std::string fraction;  // fractional digits
};

// The exact decimal expansion of a finite double's magnitude (the C library prints it exactly; a
// float widened to double has at most 149 fractional digits).
Decimal ExactDecimal(double magnitude) {
  char buffer[512];
  const int len = std::snprintf(buffer, sizeof buffer, "%.160f", magnitude);
  std::string text(buffer, static_cast<size_t>(len > 0 ? len : 0));
  Decimal d;
  const size_t point = text.find('.');
  d.whole = text.substr(0, point);
  if (point != std::string::npos) d.fraction = text.substr(point + 1);
  return d;
}

// d.whole -= offset, for d >= offset.
void SubtractInteger(Decimal& d, uint64_t offset) {
  const std::string o = std::to_string(offset);
  if (d.whole.size() < o.size()) d.whole.insert(0, o.size() - d.whole.size(), '0');
  int borrow = 0;
  for (size_t i = 0; i < d.whole.size(); ++i) {
    const size_t pos = d.whole.size() - 1 - i;
    int digit = d.whole[pos] - '0' - borrow - (i < o.size() ? o[o.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    d.whole[pos] = static_cast<char>('0' + digit);
  }
}

// d /= 10^k: the last k integer digits become the first fractional ones.
void ShiftRight(Decimal& d, size_t k) {
  std::string whole = d.whole.size() <= k ? std::string(k + 1 - d.whole.size(), '0') + d.whole : d.whole;
  const size_t keep = whole.size() - k;
  d.fraction = whole.substr(keep) + d.fraction;
  d.whole = whole.substr(0, keep);
}

// Rounds half away from zero to `decimals` fractional digits (the magnitude rounds up when the first
// dropped digit is 5 or more).
void RoundHalfAway(Decimal& d, size_t decimals) {
  if (d.fraction.size() < decimals) d.fraction.append(decimals - d.fraction.size(), '0');
  const bool up = d.fraction.size() > decimals && d.fraction[decimals] >= '5';
  d.fraction = d.fraction.substr(0, decimals);
  if (!up) return;
  std::string all = d.whole + d.fraction;
  size_t i = all.size();
  while (i > 0) {
    --i;
    if (all[i] == '9') {
      all[i] = '0';
    } else {
      ++all[i];
      break;
    }
    if (i == 0) all.insert(0, 1, '1');
  }
  d.whole = all.substr(0, all.size() - decimals);
  d.fraction = all.substr(all.size() - decimals);
}

void StripLeadingZeros(std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? std::string(1, '0') : digits.substr(first);
}

// "12.30" -> "12.3", "1.00" -> "1".
std::string Compose(Decimal d, const char* suffix) {
  StripLeadingZeros(d.whole);
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  std::string out = std::move(d.whole);
  if (!d.fraction.empty()) out += "." + d.fraction;
  return out + suffix;
}

constexpr int64_t kPow10[] = {1, 10, 100, 1000};

// Integer form: (n - offset) / scale, rounded half away from zero to `decimals`, exactly.
std::string IntegerShortForm(int64_t n, int64_t offset, int64_t scale, int decimals, const char* suffix) {
  const uint64_t x = static_cast<uint64_t>(n - offset);  // n >= offset in every range
  const uint64_t s = static_cast<uint64_t>(scale), pow = static_cast<uint64_t>(kPow10[decimals]);
  const uint64_t whole = x / s, rem = x % s;  // rem < 10^9, so rem * 100 cannot overflow
  uint64_t digits = whole * pow + (rem * pow) / s;
  if (2 * ((rem * pow) % s) >= s) ++digits;
  Decimal d{std::to_string(digits / pow), std::to_string(digits % pow)};
  if (d.fraction.size() < static_cast<size_t>(decimals))
    d.fraction.insert(0, static_cast<size_t>(decimals) - d.fraction.size(), '0');
  if (decimals == 0) d.fraction.clear();
  return Compose(std::move(d), suffix);
}

std::string FloatShortForm(double x, uint64_t offset, size_t scaleDigits, size_t decimals, const char* suffix) {
  Decimal d = ExactDecimal(x);
  SubtractInteger(d, offset);
  ShiftRight(d, scaleDigits);
  RoundHalfAway(d, decimals);
  return Compose(std::move(d), suffix);
}

std::string Grouped(int64_t n) {
  if (n == 0) return std::string();  // every digit of the pattern is optional
  const std::string digits = std::to_string(n < 0 ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string StringExtensions::FormatNumberOver10K(int64_t n) {
  if (n <= 9'999) return std::to_string(n);
  if (n <= 99'999) return IntegerShortForm(n, 50, 1'000, 0, "K");
  if (n <= 999'999) return IntegerShortForm(n, 500, 1'000, 0, "K");
  if (n <= 9'999'999) return IntegerShortForm(n, 5'000, 1'000, 0, "K");
  if (n <= 99'999'999) return IntegerShortForm(n, 50'000, 1'000'000, 0, "M");
  if (n <= 999'999'999) return IntegerShortForm(n, 500'000, 1'000'000, 0, "M");
  if (n <= 9'999'999'999) return IntegerShortForm(n, 5'000'000, 1'000'000, 0, "M");
  return IntegerShortForm(n, 50'000'000, 1'000'000'000, 0, "B");
}

std::string StringExtensions::FormatNumber(int64_t n) {
  if (n < 1'000) return std::to_string(n);
  if (n <= 9'999) return IntegerShortForm(n, 5, 1'000, 2, "K");
  if (n <= 99'999) return IntegerShortForm(n, 50, 1'000, 1, "K");
  if (n <= 999'999) return IntegerShortForm(n, 500, 1'000, 0, "K");
  if (n <= 9'999'999) return IntegerShortForm(n, 5'000, 1'000'000, 2, "M");
  if (n <= 99'999'999) return IntegerShortForm(n, 50'000, 1'000'000, 1, "M");
  if (n <= 999'999'999) return IntegerShortForm(n, 500'000, 1'000'000, 0, "M");
  return IntegerShortForm(n, 5'000'000, 1'000'000'000, 1, "B");
}

std::string StringExtensions::FormatNumberOverTenMillion(int64_t n) {
  if (n > 9'999'999) return FormatNumber(n);
  return Grouped(n);
}

std::string StringExtensions::FormatNumber(float n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  const double x = n;  // exact
  if (x < 10'000.0) {
    Decimal d = ExactDecimal(std::fabs(x));
    RoundHalfAway(d, 2);
    StripLeadingZeros(d.whole);
    const bool zero = d.whole == "0" && d.fraction == "00";
    return (x < 0 && !zero ? "-" : "") + d.whole + "." + d.fraction;
  }
  if (x < 100'000.0) return FloatShortForm(x, 50, 3, 1, "K");
  if (x < 1'000'000.0) return FloatShortForm(x, 500, 3, 0, "K");
  if (x < 10'000'000.0) return FloatShortForm(x, 5'000, 6, 2, "M");
  if (x < 100'000'000.0) return FloatShortForm(x, 50'000, 6, 1, "M");
  if (x < 1'000'000'000.0) return FloatShortForm(x, 500'000, 6, 0, "M");
  return FloatShortForm(x, 5'000'000, 9, 2, "B");
}

}  // namespace kitout
