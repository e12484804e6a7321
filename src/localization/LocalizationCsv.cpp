/*
 * Turns CSV text into rows of cells and back. ReadCsv walks the text once by index, takes one cell
 * per pass of its outer loop, then decides from the character that stopped it whether the row goes
 * on or ends; each row carries the line it started on. WriteCsv quotes the cells that ReadCsv
 * would otherwise split, refuse or alter.
 */
#include "localization/LocalizationCsv.h"

namespace kitout {

bool ReadCsv(std::string_view text, CsvTable& out, std::string& error) {
  out = {};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto fail = [&](size_t line, const std::string& what) {
    out = {};
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  };

  size_t line = 1;
  size_t i = 0;
  const size_t n = text.size();
  std::vector<std::string> row;
  std::string cell;
  size_t rowLine = 1;
  bool rowOpen = false;  // something of the current record has been read
  while (i < n) {
    // The start line is noted now because line feeds inside quoted cells move `line` on before the
    // row ends.
    if (!rowOpen) {
      rowOpen = true;
      rowLine = line;
    }
    // One cell.
    cell.clear();
    if (text[i] == '"') {
      const size_t openLine = line;
      ++i;
      for (;;) {
        if (i >= n) return fail(openLine, "a quoted cell is not closed");
        const char c = text[i];
        if (c == '"') {
          // A doubled quote stands for one quote and does not close the cell: "a""b" reads as a"b.
          if (i + 1 < n && text[i + 1] == '"') {
            cell.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (c == '\n') ++line;
        cell.push_back(c);
        ++i;
      }
      // Only a comma, a line end or the end of the text may follow the closing quote. A lone
      // carriage return passes as a line end when it is the very last character.
      if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') &&
          !(text[i] == '\r' && i + 1 == n))
        return fail(line, "text after the closing quote of a cell");
    } else {
      while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        if (text[i] == '"') return fail(line, "a quote inside a cell that does not start with one");
        cell.push_back(text[i]);
        ++i;
      }
      if (i < n && text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n') && i + 1 != n)
        return fail(line, "a carriage return inside a cell that is not quoted");
    }
    row.push_back(cell);
    // What ends the cell.
    if (i >= n) break;
    if (text[i] == ',') {
      ++i;
      if (i == n) row.emplace_back();  // a trailing comma ends with an empty cell
      continue;
    }
    if (text[i] == '\r') ++i;
    // A carriage return that ended the text has no line feed after it to step over.
    if (i < n) ++i;  // the line feed
    ++line;
    out.rows.push_back(std::move(row));
    out.rowLines.push_back(rowLine);
    // The row was moved from above, so it is cleared to a known empty state before reuse.
    row.clear();
    rowOpen = false;
  }
  if (rowOpen) {
    out.rows.push_back(std::move(row));
    out.rowLines.push_back(rowLine);
  }
  return true;
}

std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out.push_back(',');
      const std::string& cell = row[c];
      // A first cell that starts with a byte-order mark is quoted, so the reader does not drop it.
      const bool leadingMark = out.empty() && cell.starts_with("\xEF\xBB\xBF");
      if (!leadingMark && cell.find_first_of(",\"\r\n") == std::string::npos) {
        out += cell;
        continue;
      }
      out.push_back('"');
      for (char ch : cell) {
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
      }
      out.push_back('"');
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace kitout
