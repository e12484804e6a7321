#pragma once
// SaveFile: reading and writing one saved record file of the data folder as a binary object stream
// (MS-NRBF), for PlayerDataHandler. Untyped; the record class turns documents into itself.
//
// Writes are atomic (a temporary file renamed over the old one), so a failed or interrupted save
// leaves the previous file as it was. A file that exists but cannot be used is set aside beside the
// original as "<name>.damaged" (replacing an older one) so it is neither lost nor read again.
#include <filesystem>
#include <string>

#include "platform/storage/NrbfDocument.h"

namespace kitout {

class SaveFile {
 public:
  enum class ReadResult { Missing, Read, Failed };

  // `name` in the current run's data folder (the storage system's, else the default folder).
  static std::filesystem::path PathInDataFolder(const std::string& name);

  // Reads and parses the file (bounded in size, strict about the stream's shapes).
  static ReadResult Read(const std::filesystem::path& path, NrbfDocument& doc, std::string& error);
  // Writes `doc` atomically, creating the folder when needed; on failure logs why and returns false.
  static bool Write(const std::filesystem::path& path, const NrbfDocument& doc, std::string& error);
  // Renames a file that could not be used to "<path>.damaged"; returns the new path, empty on failure.
  static std::filesystem::path SetAside(const std::filesystem::path& path, std::string& error);
};

}  // namespace kitout
