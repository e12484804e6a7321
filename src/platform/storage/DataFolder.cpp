/*
 * Finds, creates and uses one folder for persistent files. The member functions check the name,
 * join it to the folder path and pass the result to the static functions, which work on any path.
 * Writing creates the folder first, while reading, checking and removing leave a missing folder
 * alone. Failures come back as a result plus an optional message built from errno.
 */
#include "platform/storage/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kitout {
namespace {

// Returns false so that a caller can report and leave in one statement; a null error pointer drops
// the message.
bool SetError(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// Owns one descriptor and closes it on every way out. release() hands it back, which lets the
// writer close it by hand and look at the result without a second close from the destructor.
class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kitout";
  const char* home = std::getenv("HOME");
  // HOME unset or relative: the user's entry in the password database is asked instead, under the
  // same absolute-path rule.
  if (!(home && home[0] == '/')) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
  }
  if (!home) return {};
  return std::filesystem::path(home) / ".local" / "share" / "kitout";
}

// Keeps a name from leaving the folder: "a/b" and ".." are refused. A NUL is refused because the
// system calls would cut the name short there.
bool DataFolder::IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool DataFolder::Ensure(std::string* error) const {
  if (m_path.empty()) {
    if (error) *error = "no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir";
    return false;
  }
  std::filesystem::path prefix;
  // Walks the path from the top, so "/home/u/kitout" tries "/", "/home", "/home/u" and then the
  // whole path. EEXIST is the normal answer for the parts already present.
  for (const auto& part : m_path) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return SetError(error, "cannot create " + prefix.string(), errno);
  }
  struct stat st{};
  // EEXIST is also what mkdir reports when a plain file has the name, so the final path is checked
  // to be a folder.
  if (::stat(m_path.c_str(), &st) != 0) return SetError(error, m_path.string(), errno);
  if (!S_ISDIR(st.st_mode)) {
    if (error) *error = m_path.string() + " is not a folder";
    return false;
  }
  return true;
}

bool DataFolder::WriteFile(std::string_view name, std::span<const uint8_t> bytes, std::string* error) const {
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: '" + std::string(name) + "'";
    return false;
  }
  return Ensure(error) && WriteFileAtomic(FilePath(name), bytes, error);
}

DataFolder::ReadStatus DataFolder::ReadFile(std::string_view name, std::vector<uint8_t>& out, std::string* error,
                                            size_t maxBytes) const {
  out.clear();
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: '" + std::string(name) + "'";
    return ReadStatus::Failed;
  }
  return ReadFileBounded(FilePath(name), out, error, maxBytes);
}

bool DataFolder::Exists(std::string_view name) const {
  struct stat st{};
  return IsPlainName(name) && ::stat(FilePath(name).c_str(), &st) == 0;
}

bool DataFolder::RemoveFile(std::string_view name, std::string* error) const {
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: '" + std::string(name) + "'";
    return false;
  }
  const auto path = FilePath(name);
  // ENOENT counts as success, which makes removing twice harmless.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return SetError(error, "cannot remove " + path.string(), errno);
  return true;
}

bool DataFolder::WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                 std::string* error) {
  // A bare file name has no parent path, and the temporary file and the folder flush both need a
  // real folder to name.
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  std::string name = ".";
  name += file.filename().string();
  name += ".tmp-XXXXXX";
  std::string temp = (folder / name).string();
  // Replaces the X characters in temp in place, so temp holds the real name afterwards. For
  // "a.bin" the pattern is ".a.bin.tmp-XXXXXX". Sharing the target's folder keeps the later rename
  // within one file system.
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
  if (fd.get() < 0) return SetError(error, "cannot create a temporary file in " + folder.string(), errno);
  auto fail = [&](const std::string& what) {
    // Saved first, because close and unlink may overwrite errno before the message is built.
    const int err = errno;
    ::close(fd.release());
    ::unlink(temp.c_str());
    return SetError(error, what, err);
  };
  size_t done = 0;
  // write may take only part of the bytes, so the loop continues from done; an interrupted call is
  // simply repeated.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write " + temp);
    done += static_cast<size_t>(n);
  }
  // Flushing must come before the rename, or a crash could leave the final name pointing at
  // content that never reached the disk.
  if (::fsync(fd.get()) != 0) return fail("cannot flush " + temp);
  if (::close(fd.release()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return SetError(error, "cannot close " + temp, err);
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return SetError(error, "cannot replace " + file.string(), err);
  }
  // The rename itself is durable only once the folder is flushed.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Best effort: the new file is already in place, so a failure here is not reported.
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

DataFolder::ReadStatus DataFolder::ReadFileBounded(const std::filesystem::path& file, std::vector<uint8_t>& out,
                                                   std::string* error, size_t maxBytes) {
  out.clear();
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    SetError(error, "cannot open " + file.string(), errno);
    return ReadStatus::Failed;
  }
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) {
    SetError(error, file.string(), errno);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = file.string() + " is not a regular file";
    return ReadStatus::Failed;
  }
  auto tooLarge = [&] {
    out.clear();
    if (error) *error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return ReadStatus::Failed;
  };
  // Refuses by the reported size before any memory is reserved for the content.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // Only a read of 0 bytes ends the loop, so the buffer needs room even after the expected size is
  // filled. For a 10-byte file and the default limit, the first read fills 10, the buffer grows to
  // 4096, the next read returns 0, and out is cut back to 10.
  for (;;) {
    if (done == out.size()) {
      // The file may have grown since fstat; read on, but never past the limit.
      if (out.size() >= maxBytes + 1) return tooLarge();
      out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.clear();
      SetError(error, "cannot read " + file.string(), errno);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return tooLarge();
  out.resize(done);
  return ReadStatus::Ok;
}

}  // namespace kitout
