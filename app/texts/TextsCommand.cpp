/*
 * Builds the `texts` command line and runs its export or import on a content folder loaded without
 * a window. Parsing fills a TextsOptions by reference; RunTexts then creates one ContentRun and
 * hands it to Export or Import. Both work on the first LocalizationData that LoadAll returns.
 * Export turns it into text, while import changes it in memory and writes the asset only once the
 * whole input has been accepted.
 */
#include "texts/TextsCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>

#include "core/GameModule.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationData.h"
#include "platform/PlatformModule.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/Resources.h"
#include "platform/data/TextAsset.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/storage/DataFolder.h"

namespace kitout {

namespace {

constexpr int kOk = 0;
constexpr int kFailure = 1;
// A table of texts is far below this; a larger file is refused rather than read into memory.
constexpr size_t kMaxImportBytes = size_t{32} << 20;
// Where import puts a table when content has none yet.
constexpr const char* kDefaultTablePath = "Localization/LocalizationData";

// Prints to stderr so that a table exported to standard output never has a message mixed into it,
// and returns the exit code so callers can write `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kitout texts: %s\n", message.c_str());
  return kFailure;
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return DataFolder::WriteFileAtomic(file, std::span<const uint8_t>(bytes, text.size()), &error);
}

// The extension decides first, whatever its case: "a.JSON" is JSON, and "a.csv" is CSV even if it
// starts with '['. For other names the first non-blank character decides, and a blank file counts
// as CSV.
bool IsJsonFile(const std::filesystem::path& file, const std::string& text) {
  std::string ext = file.extension().string();
  // std::tolower is undefined for negative values, hence the cast through unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".json") return true;
  if (ext == ".csv") return false;
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '[';
}

// The run the tool loads content with: headless, every type registered.
struct ContentRun {
  explicit ContentRun(const std::filesystem::path& root) {
    TypeRegistry& registry = TypeRegistry::Default();
    RegisterPlatformTypes(registry);
    RegisterGameModule(engine);
    resources = &Resources::Install(engine, root);
  }
  Engine engine;
  Resources* resources = nullptr;
};

int Export(ContentRun& run, const TextsOptions& o) {
  const auto tables = run.resources->LoadAll<LocalizationData>("");
  if (tables.empty()) return Fail("no localization table (a LocalizationData asset) in " + run.resources->Root().string());
  const LocalizationData& table = *tables.front();
  const std::string text = o.format == "csv" ? WriteCsv(table.GetDataAsList()) : table.DictionaryToJson();
  if (o.out.empty()) {
    // Written by length, so percent signs and NUL characters in the texts pass through unchanged.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
  }
  std::string error;
  if (!WriteText(o.out, text, error)) return Fail(o.out + ": " + error);
  return kOk;
}

int Import(ContentRun& run, const TextsOptions& o) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The limit is 32 << 20 = 33,554,432 bytes.
  if (DataFolder::ReadFileBounded(o.file, bytes, &error, kMaxImportBytes) != DataFolder::ReadStatus::Ok)
    return Fail(o.file + ": " + (error.empty() ? "cannot be read" : error));
  std::string text(bytes.begin(), bytes.end());

  auto tables = run.resources->LoadAll<LocalizationData>("");
  std::unique_ptr<LocalizationData> created;
  LocalizationData* table = tables.empty() ? nullptr : tables.front();
  std::string resourcePath = table ? table->ResourcePath() : std::string(kDefaultTablePath);
  const std::filesystem::path assetFile = run.resources->Root() / (resourcePath + ".asset.json");
  if (!table) {
    // LoadAll found no table, yet the default file exists, so it did not load as one. Going on
    // would overwrite it with a fresh table.
    if (std::filesystem::exists(assetFile)) return Fail(assetFile.string() + " cannot be read (see the log above)");
    created = std::make_unique<LocalizationData>();
    table = created.get();
  }

  try {
    if (IsJsonFile(o.file, text)) {
      // JsonToDictionary takes its input from jsonFile, so the imported text is lent to the table
      // for this one call. The old value is put back on success and on failure, which keeps the
      // import's text out of the asset written below.
      TextAssetPtr previous = table->jsonFile;
      table->jsonFile = std::make_shared<TextAsset>(std::filesystem::path(o.file).stem().string(), std::move(text));
      try {
        table->JsonToDictionary();
      } catch (...) {
        table->jsonFile = previous;
        throw;
      }
      table->jsonFile = previous;
    } else {
      CsvTable csv;
      if (!ReadCsv(text, csv, error)) return Fail(o.file + ": " + error + "; the table is unchanged");
      // The first row holds the headers, so fewer than two rows means there is no data.
      if (csv.rows.size() < 2) {
        table->UpdateLocalizationDictionary(csv.rows);  // logs "No data to pull"
        return Fail(o.file + ": no data rows; the table is unchanged");
      }
      try {
        table->UpdateLocalizationDictionary(csv.rows);
      } catch (LocalizationImportError& e) {
        // Maps the row index to a line of the file, since a quoted cell can span several lines. An
        // error without a usable row goes on to the outer handler.
        if (e.row >= 0 && static_cast<size_t>(e.row) < csv.rowLines.size())
          return Fail(o.file + ": line " + std::to_string(csv.rowLines[static_cast<size_t>(e.row)]) + ": " + e.what() +
                      "; the table is unchanged");
        throw;
      }
    }
  } catch (const LocalizationImportError& e) {
    // With the pointer "/2" the message starts with `texts.json#/2: `.
    const std::string where = e.pointer.empty() ? std::string() : "#" + e.pointer;
    return Fail(o.file + where + ": " + e.what() + "; the table is unchanged");
  }

  // Runs after the dictionary has its new content and before WriteAssetJson reads the table.
  table->OnBeforeSerialize();
  std::error_code ec;
  // The error code is not examined: if the folder could not be created, the write below fails and
  // reports it.
  std::filesystem::create_directories(assetFile.parent_path(), ec);
  if (!WriteText(assetFile, WriteAssetJson(*table), error)) return Fail(assetFile.string() + ": " + error);
  std::printf("texts: %zu tags in %zu languages written to %s\n", table->GetAllTags().size(), table->languages.size(),
              assetFile.string().c_str());
  return kOk;
}

}  // namespace

// The options are bound to `o` by reference, so `o` must outlive the parsing of `app`.
TextsCommand AddTextsCommand(CLI::App& app, TextsOptions& o) {
  TextsCommand c;
  c.texts = app.add_subcommand("texts", "Export or import the game's localized texts");
  // Exactly one subcommand is required, which lets RunTexts treat "not export" as import.
  c.texts->require_subcommand(1);
  // Bound to the same field at all three levels, so the option is accepted before or after the
  // word export or import.
  c.texts->add_option("--content-dir", o.contentDir, "Content folder (default: the game's)")->check(CLI::ExistingDirectory);
  c.exportCommand = c.texts->add_subcommand("export", "Write the table of texts as JSON text or CSV rows");
  c.exportCommand->add_option("--format", o.format, "json or csv")->check(CLI::IsMember({"json", "csv"}));
  c.exportCommand->add_option("--out", o.out, "File to write (default: standard output)");
  c.exportCommand->add_option("--content-dir", o.contentDir, "Content folder (default: the game's)")
      ->check(CLI::ExistingDirectory);
  c.importCommand = c.texts->add_subcommand("import", "Replace the table of texts from a .json or .csv file");
  c.importCommand->add_option("FILE", o.file, "The texts in JSON text or CSV rows")->required();
  c.importCommand->add_option("--content-dir", o.contentDir, "Content folder (default: the game's)")
      ->check(CLI::ExistingDirectory);
  return c;
}

int RunTexts(const TextsCommand& command, const TextsOptions& o) {
  ContentRun run(o.contentDir.empty() ? Resources::DefaultRoot() : std::filesystem::path(o.contentDir));
  if (command.exportCommand->parsed()) return Export(run, o);
  return Import(run, o);
}

}  // namespace kitout
