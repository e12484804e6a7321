/*
 * Fills the placeholders of a text with one item and turns floats into text. FormatComposite scans
 * the text once and passes a float item to FormatNumberPattern, which chooses Standard for letter
 * formats, Custom for digit patterns and the shortest form otherwise. Standard and Custom both
 * round through FixedDigits, which works on the absolute value; sign, grouping and surrounding
 * text are added to its digits afterwards.
 */
#include "localization/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kitout {

namespace {

// |value| with exactly `decimals` decimals, rounded half away from zero on its exact binary value
// (a float widened to double prints exactly with enough digits).
std::string FixedDigits(double value, int decimals) {
  char buffer[512];
  // The spare decimals let the code below do the rounding itself on the printed digits. 2.5 with
  // no decimals is cut after the 2, sees the 5 and becomes 3, where printing it with no decimals
  // directly may give 2.
  const int extra = 40;
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals + extra, std::fabs(value));
  std::string s = buffer;
  const size_t dot = s.find('.');
  // With no decimals the point is cut off as well.
  const size_t keep = dot + (decimals > 0 ? static_cast<size_t>(decimals) + 1 : 0);
  const bool roundUp = s[dot + static_cast<size_t>(decimals) + 1] >= '5';
  s.resize(keep);
  if (roundUp) {
    int i = static_cast<int>(s.size()) - 1;
    // Carries the rounding leftwards through nines. 9.99 with one decimal is cut to 9.9, turns
    // into 0.0 with the carry left over, and the inserted 1 makes it 10.0.
    for (; i >= 0; --i) {
      if (s[static_cast<size_t>(i)] == '.') continue;
      if (s[static_cast<size_t>(i)] == '9') {
        s[static_cast<size_t>(i)] = '0';
        continue;
      }
      ++s[static_cast<size_t>(i)];
      break;
    }
    if (i < 0) s.insert(s.begin(), '1');
  }
  return s;
}

// Puts a comma wherever the number of digits still to come is a multiple of three: 1234567 gets
// one before the 2 and one before the 5. Expects digits only, without sign or point.
std::string Group(const std::string& integerDigits) {
  std::string out;
  const size_t n = integerDigits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(integerDigits[i]);
  }
  return out;
}

// Tested on the rounded digits to drop the minus of a value that rounds to nothing: -0.004 with
// two decimals shows 0.00.
bool IsZero(const std::string& digits) { return digits.find_first_not_of("0.") == std::string::npos; }

std::string Standard(double value, char kind, int decimals) {
  // Scaling comes before rounding, so 0.125 as P0 becomes 12.5 and then "13 %".
  if (kind == 'P') value *= 100.0;
  std::string digits = FixedDigits(value, decimals);
  const bool negative = value < 0 && !IsZero(digits);
  if (kind == 'N' || kind == 'P') {
    const size_t dot = digits.find('.');
    const std::string integer = digits.substr(0, dot);
    digits = Group(integer) + (dot == std::string::npos ? "" : digits.substr(dot));
  }
  return (negative ? "-" : "") + digits + (kind == 'P' ? " %" : "");
}

// Needs at least one '0' or '#' in the format, which the caller checks; the substr calls rely on
// it. For 1234.5 and "#,##0.0# pts" the digits are rounded to 1234.50, the optional last zero is
// dropped and the integer part is grouped, giving "1,234.5 pts".
std::string Custom(double value, std::string_view numberFormat) {
  const size_t first = numberFormat.find_first_of("0#.,");
  const size_t last = numberFormat.find_last_of("0#.,");
  const std::string_view prefix = numberFormat.substr(0, first);
  const std::string_view suffix = numberFormat.substr(last + 1);
  const std::string_view pattern = numberFormat.substr(first, last - first + 1);
  const size_t dot = pattern.find('.');
  const std::string_view integerPart = pattern.substr(0, dot);
  const std::string_view fractionPart = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  int minInteger = 0, minFraction = 0, maxFraction = 0;
  for (char c : integerPart) minInteger += c == '0';
  for (char c : fractionPart) {
    if (c == '0') ++minFraction, ++maxFraction;
    else if (c == '#') ++maxFraction;
  }
  const bool grouping = integerPart.find(',') != std::string_view::npos;
  std::string digits = FixedDigits(value, maxFraction);
  const bool negative = value < 0 && !IsZero(digits);
  const size_t point = digits.find('.');
  std::string integer = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  while (static_cast<int>(fraction.size()) > minFraction && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Leading zeros go first and the pattern's minimum is padded back, so 0.5 with "#.0" shows ".5".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  while (static_cast<int>(integer.size()) < minInteger) integer.insert(integer.begin(), '0');
  // Grouping follows the padding so that padded zeros are grouped too: 7 with "0,000" gives
  // "0,007".
  if (grouping) integer = Group(integer);
  std::string out(prefix);
  // The minus goes in front of the prefix, so -5 with "x0" gives "-x5".
  if (negative) out.insert(0, "-");
  out += integer;
  if (!fraction.empty()) out += "." + fraction;
  out += suffix;
  return out;
}

}  // namespace

std::string FormatNumberPattern(float value, std::string_view numberFormat) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  if (!numberFormat.empty()) {
    const char kind = static_cast<char>(numberFormat[0] & ~0x20);  // upper case
    const std::string_view digits = numberFormat.substr(1);
    int decimals = 2;
    bool numeric = true;
    if (!digits.empty()) {
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
      // A letter format counts only if the whole rest is a number from 0 to 99. Otherwise it may
      // still be a pattern: 5 with "N0 pts" goes to Custom and gives "N5 pts".
      numeric = ec == std::errc() && end == digits.data() + digits.size() && decimals >= 0 && decimals <= 99;
    }
    if ((kind == 'F' || kind == 'N' || kind == 'P') && numeric) return Standard(value, kind, decimals);
    if (numberFormat.find_first_of("0#") != std::string_view::npos) return Custom(value, numberFormat);
  }
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 0.1f gives 0.1 and not its longer binary value.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out(buffer, ec == std::errc() ? end : buffer);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

std::string FormatComposite(std::string_view format, const FormatItem& item) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out.push_back('}');
        ++i;
        continue;
      }
      // A lone closing brace discards the output so far and returns the source text whole.
      return std::string(format);
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) return std::string(format);
    const std::string_view inside = format.substr(i + 1, close - i - 1);
    const size_t colon = inside.find(':');
    std::string_view head = inside.substr(0, colon);
    const std::string_view numberFormat = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
    const size_t comma = head.find(',');
    std::string_view index = head.substr(0, comma);
    int width = 0;
    if (comma != std::string_view::npos) {
      std::string_view w = head.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
      // This check precedes the one on the index, so a bad width in a placeholder of another item
      // also returns the whole text unchanged. An empty width, as in "{0,}", counts as bad.
      if (ec != std::errc() || end != w.data() + w.size() || width > 1000 || width < -1000) return std::string(format);
    }
    while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
    if (index != "0") {  // another item: kept as written
      out.append(format.substr(i, close - i + 1));
      i = close;
      continue;
    }
    std::string text = std::holds_alternative<std::string>(item) ? std::get<std::string>(item)
                                                                 : FormatNumberPattern(std::get<float>(item), numberFormat);
    // The width is a minimum: 42 in "{0,5}" gets three spaces in front, in "{0,-5}" three behind,
    // and a longer text is not cut.
    const size_t pad = static_cast<size_t>(std::abs(width));
    if (text.size() < pad) {
      if (width > 0) text.insert(0, pad - text.size(), ' ');
      else text.append(pad - text.size(), ' ');
    }
    out += text;
    i = close;
  }
  return out;
}

}  // namespace kitout
