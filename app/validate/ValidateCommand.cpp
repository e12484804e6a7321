/*
 * Binds the validate subcommand's options and runs the check: parsing fills the options, then
 * RunValidate picks the folder, writes its report to the given stream and returns the exit code.
 */
#include "validate/ValidateCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <set>

#include "platform/data/Resources.h"
#include "validate/ContentValidator.h"

namespace kitout {

CLI::App* AddValidateCommand(CLI::App& app, ValidateOptions& o) {
  CLI::App* validate = app.add_subcommand("validate", "Check every scene, template and data asset of the content folder");
  // The option keeps a reference to o.contentDir and writes it during parsing, so o must outlive
  // the parse.
  validate->add_option("--content-dir", o.contentDir, "Content folder (default: the game's)")->check(CLI::ExistingDirectory);
  return validate;
}

int RunValidate(const ValidateOptions& o, std::ostream& out) {
  const std::filesystem::path root = o.contentDir.empty() ? Resources::DefaultRoot() : std::filesystem::path(o.contentDir);
  const std::vector<ContentProblem> problems = ValidateContent(root);
  // A set, so a file with three problems counts once in the summary.
  std::set<std::string> files;
  for (const ContentProblem& p : problems) {
    out << FormatProblem(p) << '\n';
    files.insert(p.file);
  }
  if (problems.empty()) {
    out << "validate: no problems in " << root.string() << '\n';
    return 0;
  }
  out << "validate: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << files.size()
      << (files.size() == 1 ? " file" : " files") << " of " << root.string() << '\n';
  return 1;
}

}  // namespace kitout
