#pragma once
// PlayerDataHandler<T>: a plain record saved to one file of the app's data folder ("gameData.sv"),
// loaded on first use and written back on request. T derives from PlayerDataHandler<T>, can be built
// with no arguments, and converts itself to and from a binary object stream document:
//   NrbfDocument ToDocument() const;
//   static bool FromDocument(const NrbfDocument& doc, T& out, std::string& error);
//
// Class-level state (the loaded record, the file path) lives for one engine run.
// Loading: a missing file gives a new record with its defaults and writes nothing. A file that exists
// but cannot be read as a T (damaged, cut short, another type) does not stop the game: the error is
// logged with the reader's reason, the file is kept beside the original as "gameData.sv.damaged",
// and a new record with the defaults is used; nothing is written until the next save.
// Saving writes a temporary file and renames it over the old one, so a failed save keeps the
// previous file. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/SaveFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kitout {

template <class T>
class PlayerDataHandler {
 public:
  static constexpr const char* kFileName = "gameData.sv";

  // The loaded record; loads it (Create) on first use.
  static T* Instance() {
    RunState& s = State();
    if (!s.instance) Create();
    return s.instance.get();
  }

  // Loads the record from the file, or makes a new one with the defaults (see above).
  static void Create() {
    RunState& s = State();
    const std::filesystem::path path = FilePath();
    NrbfDocument doc;
    std::string error;
    switch (SaveFile::Read(path, doc, error)) {
      case SaveFile::ReadResult::Missing:
        s.instance = std::make_unique<T>();
        return;
      case SaveFile::ReadResult::Read: {
        auto loaded = std::make_unique<T>();
        if (T::FromDocument(doc, *loaded, error)) {
          s.instance = std::move(loaded);
          return;
        }
        break;
      }
      case SaveFile::ReadResult::Failed: break;
    }
    std::string asideError;
    const std::filesystem::path aside = SaveFile::SetAside(path, asideError);
    Log::Error("Saved data " + path.string() + " could not be read: " + error + "; " +
               (aside.empty() ? "it could not be set aside (" + asideError + ")"
                              : "it was kept as " + aside.filename().string()) +
               " and a new record with the defaults is used.");
    s.instance = std::make_unique<T>();
  }

  // Writes the class-level record (whichever object this is called on). False, with a logged error,
  // when the file could not be written; the previous file is then unchanged.
  bool SaveData() { return Save(); }
  static bool Save() {
    const T* record = Instance();
    std::string error;
    if (SaveFile::Write(FilePath(), record->ToDocument(), error)) return true;
    Log::Error("Saved data " + FilePath().string() + " could not be written: " + error +
               "; the previous file is kept.");
    return false;
  }

  // Deletes the file (a failure is logged as an exception and otherwise ignored); the record becomes
  // a new one with the defaults, which is not written.
  static void Clear() {
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
    if (ec) Log::Exception("Deleting saved data " + FilePath().string() + " failed: " + ec.message());
    State().instance = std::make_unique<T>();
  }

  // The data folder's path followed by "/gameData.sv", fixed at the first use in a run.
  static const std::filesystem::path& FilePath() {
    RunState& s = State();
    if (s.filePath.empty()) s.filePath = SaveFile::PathInDataFolder(kFileName);
    return s.filePath;
  }

 protected:
  PlayerDataHandler() = default;

 private:
  struct RunState {
    uint64_t run = 0;
    std::unique_ptr<T> instance;
    std::filesystem::path filePath;
  };
  static RunState& State() {
    static RunState state;
    if (state.run != Engine::RunId()) state = RunState{Engine::RunId(), nullptr, {}};
    return state;
  }
};

}  // namespace kitout
