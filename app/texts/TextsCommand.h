#pragma once
// `kitout texts`: the game's localization table in content/ out to and back from the forms a
// translator's spreadsheet reads.
//   kitout texts export --format json|csv [--out FILE]   the table as JSON text or CSV rows
//   kitout texts import FILE                             replaces the table from FILE (.json, else CSV)
// Import checks the whole file before it touches the table: a file that cannot be read (broken CSV
// quoting, invalid JSON, a tag or language twice, a language header without a decimal id) is refused
// with its line or JSON pointer, and the asset is left as it was. The asset is written to a temporary
// file beside it and renamed over it, so it is never left half written. Rows and members that do not
// fit the form are skipped as the table's import rules say.
#include <string>

namespace CLI {
class App;
}

namespace kitout {

struct TextsOptions {
  std::string format = "json";  // export: json or csv
  std::string out;              // export: FILE, empty for standard output
  std::string file;             // import: FILE
  std::string contentDir;       // empty: the default content folder
};

struct TextsCommand {
  CLI::App* texts = nullptr;
  CLI::App* exportCommand = nullptr;
  CLI::App* importCommand = nullptr;
};

// Adds the texts subcommand with its export and import subcommands.
TextsCommand AddTextsCommand(CLI::App& app, TextsOptions& options);
// Runs the parsed one: 0 success, 1 a file that cannot be read or written (the reason on stderr).
int RunTexts(const TextsCommand& command, const TextsOptions& options);

}  // namespace kitout
