#pragma once
// The app's persistent data folder: $XDG_DATA_HOME/kitout (when that is an absolute path), else
// ~/.local/share/kitout, or a folder given on the command line. It is created on first use, with
// owner-only permissions for every folder it creates. File names are plain names inside the folder.
//
// WriteFile is atomic: the bytes go to a temporary file in the same folder, which is flushed to disk
// and renamed over the old file, so a crash leaves either the old or the new file, never half of one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kitout {

class DataFolder {
 public:
  static constexpr size_t kDefaultMaxRead = size_t{1} << 20;

  explicit DataFolder(std::filesystem::path path) : m_path(std::move(path)) {}

  // The default folder from the environment; empty when neither XDG_DATA_HOME nor a home folder is known.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& Path() const { return m_path; }
  // The full path of `name` (a plain file name) in the folder.
  std::filesystem::path FilePath(std::string_view name) const { return m_path / std::string(name); }
  // True for a name without separators that is not "." or ".." and holds no NUL.
  static bool IsPlainName(std::string_view name);

  // Creates the folder and its missing parents (mode 0700); true when it is a folder afterwards.
  bool Ensure(std::string* error = nullptr) const;

  bool WriteFile(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr) const;
  enum class ReadStatus { Ok, Missing, Failed };
  // Reads a regular file of at most `maxBytes`; a larger one fails instead of filling memory.
  ReadStatus ReadFile(std::string_view name, std::vector<uint8_t>& out, std::string* error = nullptr,
                      size_t maxBytes = kDefaultMaxRead) const;
  bool Exists(std::string_view name) const;
  // Removes the file; true when it is gone afterwards (also when it never existed).
  bool RemoveFile(std::string_view name, std::string* error = nullptr) const;

  // The atomic write on any path (its folder must exist).
  static bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                              std::string* error = nullptr);
  static ReadStatus ReadFileBounded(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string* error,
                                    size_t maxBytes);

 private:
  std::filesystem::path m_path;
};

}  // namespace kitout
