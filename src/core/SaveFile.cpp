/*
 * Moves one record between disk and document. Read loads the bytes and then parses them; Write
 * serialises, ensures the folder exists and then replaces the file. Missing stays apart from
 * Failed because the caller quietly starts a new record for the first but calls SetAside after the
 * second.
 */
#include "core/SaveFile.h"

#include <system_error>
#include <vector>

#include "platform/storage/DataFolder.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

std::filesystem::path SaveFile::PathInDataFolder(const std::string& name) {
  if (StorageSystem* storage = StorageSystem::Current()) return storage->Folder().FilePath(name);
  return DataFolder(DataFolder::DefaultPath()).FilePath(name);
}

SaveFile::ReadResult SaveFile::Read(const std::filesystem::path& path, NrbfDocument& doc, std::string& error) {
  std::vector<uint8_t> bytes;
  switch (DataFolder::ReadFileBounded(path, bytes, &error, DataFolder::kDefaultMaxRead)) {
    case DataFolder::ReadStatus::Missing: return ReadResult::Missing;
    case DataFolder::ReadStatus::Failed: return ReadResult::Failed;
    case DataFolder::ReadStatus::Ok: break;
  }
  NrbfReader reader;
  if (!reader.Read(bytes, doc)) {
    error = reader.Error().ToString();
    return ReadResult::Failed;
  }
  return ReadResult::Read;
}

bool SaveFile::Write(const std::filesystem::path& path, const NrbfDocument& doc, std::string& error) {
  const std::vector<uint8_t> bytes = NrbfWriter::ToBytes(doc, &error);
  // No bytes means serialising failed; stopping before any disk access keeps the previous file.
  if (bytes.empty()) return false;
  if (!DataFolder(path.parent_path()).Ensure(&error)) return false;
  return DataFolder::WriteFileAtomic(path, bytes, &error);
}

std::filesystem::path SaveFile::SetAside(const std::filesystem::path& path, std::string& error) {
  std::filesystem::path aside = path;
  // Appends to the file name itself, giving "gameData.sv.damaged"; `/=` would name a child path
  // instead.
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    // An empty path is how the caller recognises failure.
    return {};
  }
  return aside;
}

}  // namespace kitout
