#pragma once
// `kitout validate [--content-dir DIR]`: checks the designer data of a content folder (see
// ContentValidator.h) and prints each problem as "FILE: /json/pointer: message", then a summary line.
// Exit code 0 when the content is clean, 1 when it has a problem, 2 for bad usage (CLI11's parse).
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace kitout {

struct ValidateOptions {
  std::string contentDir;  // empty: the game's content folder
};

CLI::App* AddValidateCommand(CLI::App& app, ValidateOptions& options);
int RunValidate(const ValidateOptions& options, std::ostream& out);

}  // namespace kitout
