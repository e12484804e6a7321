#pragma once
// The saved player record as the storage tests build and read it through the binary object stream
// (the game's own record type lives in core; these tests only need its shape).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/NrbfDocument.h"

namespace kitout::test {

struct TestPlayerRecord {
  int32_t score = 0;
  int32_t highScore = 0;
  int32_t cash = 10;
  std::optional<std::vector<int32_t>> unlockedSkinItems = std::vector<int32_t>{};  // nullopt: no list
  int32_t selectedSkinID = 0;
  bool soundSetting = true;
  bool adsRemoved = false;
  bool operator==(const TestPlayerRecord&) const = default;
};

inline constexpr const char* kTestLibrary = "Kitout, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

NrbfDocument BuildTestPlayerRecord(const TestPlayerRecord& r, const std::string& library = kTestLibrary);
std::vector<uint8_t> WriteTestPlayerRecord(const TestPlayerRecord& r);
// Reads a record; missing members get zero values as the peer's reader gives them.
bool ReadTestPlayerRecord(const std::vector<uint8_t>& bytes, TestPlayerRecord& out, std::string& error);
// "score=..;highScore=..;..." as the peer program prints a record.
std::string FormatTestPlayerRecord(const TestPlayerRecord& r);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// A file under tests/data/storage.
std::filesystem::path StorageTestData(const std::string& name);

}  // namespace kitout::test
