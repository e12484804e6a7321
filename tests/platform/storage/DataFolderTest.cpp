// The data folder: where it is by default, owner-only creation, atomic replacement and bounded reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Holds an environment variable at a value, or unset for nullopt, until the end of the scope and
// then puts the former state back. Unset and empty are kept apart both ways.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    // The old text is copied before the change, because setenv may invalidate what getenv points
    // to.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* m_name;
  std::optional<std::string> m_old;
};

// Gives the permission bits alone, without the file type. If stat fails, the check reports it and
// the zeroed struct gives 0.
mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st{};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(DataFolder, DefaultPathFollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // An absolute XDG_DATA_HOME gets kitout appended. Unset, empty and relative values all fall back
  // to .local/share under HOME.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/p", "/data/xdg/kitout"},
      {std::nullopt, "/home/p", "/home/p/.local/share/kitout"},
      {"", "/home/p", "/home/p/.local/share/kitout"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/kitout"},  // relative values are ignored
  };
  for (const auto& c : cases) {
    // Both guards end with the loop pass, so each case starts from the real environment and none
    // leaks into later tests.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(DataFolder, CreatesMissingFoldersOwnerOnlyOnFirstWrite) {
  const auto root = MakeTempDir("kitout-folder");
  // Two levels are missing here, so the write has to create the parent as well as the data folder.
  const DataFolder folder(root / "a" / "kitout");
  EXPECT_FALSE(std::filesystem::exists(folder.Path()));  // nothing until it is used
  const std::vector<uint8_t> bytes = {1, 2, 3};
  std::string error;
  ASSERT_TRUE(folder.WriteFile("gameData.sv", bytes, &error)) << error;
  // Modes are compared exactly. With the common umask 022 plain creation would give 0755 and 0644,
  // so these values show that owner-only access is asked for.
  EXPECT_EQ(ModeOf(root / "a"), 0700u);
  EXPECT_EQ(ModeOf(folder.Path()), 0700u);
  EXPECT_EQ(ModeOf(folder.FilePath("gameData.sv")), 0600u);
  std::filesystem::remove_all(root);
}

TEST(DataFolder, WriteReplacesAtomicallyAndFailuresKeepTheOldFile) {
  const auto root = MakeTempDir("kitout-folder");
  const DataFolder folder(root);
  std::string error;
  ASSERT_TRUE(folder.WriteFile("f", std::vector<uint8_t>(10, 1), &error)) << error;
  // The new content is shorter than the old, so any of the ten old bytes left behind would show in
  // the comparison.
  ASSERT_TRUE(folder.WriteFile("f", std::vector<uint8_t>{2}, &error)) << error;
  EXPECT_EQ(ReadBytes(folder.FilePath("f")), std::vector<uint8_t>{2});

  // A folder where the file should go: the rename fails, nothing is left behind.
  std::filesystem::create_directories(root / "busy" / "inner");
  EXPECT_FALSE(folder.WriteFile("busy", std::vector<uint8_t>{3}, &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  // A data folder path that is a file cannot be used.
  EXPECT_FALSE(DataFolder(folder.FilePath("f")).WriteFile("x", std::vector<uint8_t>{4}, &error));
  // Neither failed write touched the earlier file: it still holds the single byte 2.
  EXPECT_EQ(ReadBytes(folder.FilePath("f")), std::vector<uint8_t>{2});

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root)) names.push_back(e.path().filename());
  // A directory iterator promises no order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"busy", "f"}));  // no temporary files
  std::filesystem::remove_all(root);
}

TEST(DataFolder, ReadsAreBoundedAndNamesArePlain) {
  const auto root = MakeTempDir("kitout-folder");
  const DataFolder folder(root);
  ASSERT_TRUE(folder.WriteFile("f", std::vector<uint8_t>(100, 7)));
  std::filesystem::create_directory(root / "dir");
  struct Case {
    std::string name;
    size_t limit;
    DataFolder::ReadStatus status;
    size_t size;
  };
  // The limit is inclusive: 100 bytes pass with a limit of 100, while 99 makes the read fail
  // instead of cutting the data short. A file that is not there has its own status, but names that
  // are not plain give Failed, not Missing.
  for (const Case& c : {Case{"f", 100, DataFolder::ReadStatus::Ok, 100}, Case{"f", 99, DataFolder::ReadStatus::Failed, 0},
                        Case{"missing", 100, DataFolder::ReadStatus::Missing, 0},
                        Case{"dir", 100, DataFolder::ReadStatus::Failed, 0},
                        Case{"../f", 100, DataFolder::ReadStatus::Failed, 0},
                        Case{"..", 100, DataFolder::ReadStatus::Failed, 0}, Case{"", 100, DataFolder::ReadStatus::Failed, 0}}) {
    // The buffer starts with three bytes, so the expected size 0 shows that an unsuccessful read
    // also clears old content.
    std::vector<uint8_t> out(3, 9);
    std::string error;
    EXPECT_EQ(folder.ReadFile(c.name, out, &error, c.limit), c.status) << "'" << c.name << "' " << error;
    EXPECT_EQ(out.size(), c.size) << c.name;
  }
  EXPECT_FALSE(folder.WriteFile("a/b", std::vector<uint8_t>{1}));
  // Success means that the file is absent afterwards, which is why removing it twice is no
  // failure.
  EXPECT_TRUE(folder.RemoveFile("f"));
  EXPECT_TRUE(folder.RemoveFile("f"));  // already gone
  EXPECT_FALSE(folder.Exists("f"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kitout::test
