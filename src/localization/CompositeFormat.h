#pragma once
// Composite formatting of localized texts with one item: "{0}" in the text is replaced by the item,
// "{{" and "}}" stand for braces, and "{0,N}" pads the item to N characters (right-aligned; -N
// left-aligned). A number item also honours a format after a colon, as translators write them:
//   F2 / N0 / P1   fixed decimals, with group separators, as a percentage (default 2 decimals)
//   0.00 / #,##0   custom patterns: '0' a digit always shown, '#' one shown when needed, ',' groups
//                  the integer part, text before and after the pattern kept
// Rounding is half away from zero on the number's exact value. Decimal separator ".", group ",".
// A text item ignores the format. A malformed text (an unmatched brace) is returned unchanged, and
// placeholders of other items ({1}) stay as they are: localized texts are designer data and must
// never fail to show.
#include <string>
#include <string_view>
#include <variant>

namespace kitout {

using FormatItem = std::variant<std::string, float>;

std::string FormatComposite(std::string_view format, const FormatItem& item);
// The number as .NET-style text for `numberFormat` (see above; empty: the shortest exact form).
std::string FormatNumberPattern(float value, std::string_view numberFormat);

}  // namespace kitout
