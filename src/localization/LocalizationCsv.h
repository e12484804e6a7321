#pragma once
// The row form of the localization table as CSV text (RFC 4180): cells separated by commas, records
// by line ends; a cell holding a comma, a quote, a line feed or a carriage return is written between
// quotes with its quotes doubled. Written with CRLF record ends; read with CRLF or LF ends (a line
// end inside a quoted cell is kept as written), a UTF-8 byte-order mark at the start ignored, and a
// last line end ending the last record rather than starting an empty one.
//
// Reading is strict, so a broken file is refused instead of shifting texts into the wrong cells: a
// quote inside an unquoted cell, text after a closing quote, or a quoted cell never closed fails with
// the 1-based line where it happens. Linear in the input; allocates only the cells it returns.
#include <string>
#include <string_view>
#include <vector>

namespace kitout {

struct CsvTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<size_t> rowLines;  // the 1-based line on which each row starts
};

// False with `error` ("line 3: ...") when the text is not CSV; `out` is then left empty.
bool ReadCsv(std::string_view text, CsvTable& out, std::string& error);
std::string WriteCsv(const std::vector<std::vector<std::string>>& rows);

}  // namespace kitout
