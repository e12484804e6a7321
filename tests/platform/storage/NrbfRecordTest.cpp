// The saved player record in the binary object stream: byte-exact against files the peer runtime
// wrote, read back by name, and the tolerances and refusals of the reader on edited copies.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfRecordReader.h"
#include "platform/storage/NrbfWriter.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Checks the saved player record against files stored as test data and against edited copies of
// one of them. GoldenCases pairs stored files with the records they hold, and the first test
// compares in both directions. The accept and refuse tests take fresh copies from Custom, change
// them with PutI32, Splice and Slice at fixed offsets, and run the resulting tables through
// ReadTestPlayerRecord. Those offsets belong to the exact layout of mono-custom.sv, so replacing
// that file means working them out again.
struct GoldenCase {
  const char* file;
  TestPlayerRecord record;
};

const std::vector<GoldenCase>& GoldenCases() {
  static const std::vector<GoldenCase> cases = {
      {"nrbf/mono-default.sv", TestPlayerRecord{}},
      {"nrbf/mono-custom.sv", TestPlayerRecord{-3, INT32_MAX, INT32_MIN, std::vector<int32_t>{1, 2, 3}, 7, false, true}},
      {"nrbf/mono-null-list.sv", TestPlayerRecord{0, 0, 10, std::nullopt, 0, true, false}},
  };
  return cases;
}

TEST(NrbfRecord, WriterMatchesThePeerByteForByteAndReaderReadsItsFiles) {
  for (const auto& c : GoldenCases()) {
    SCOPED_TRACE(c.file);
    const auto golden = ReadBytes(StorageTestData(c.file));
    EXPECT_EQ(WriteTestPlayerRecord(c.record), golden);
    TestPlayerRecord read;
    read.cash = 999;  // must be overwritten
    std::string error;
    ASSERT_TRUE(ReadTestPlayerRecord(golden, read, error)) << error;
    EXPECT_EQ(read, c.record);
  }
}

TEST(NrbfRecord, ListCapacityFollowsOneAddPerItem) {
  struct Case {
    size_t count;
    uint32_t capacity;
  };
  // Capacity starts at 4 with the first item and doubles when full, so 5 items give 8, and 17 pass
  // through 4, 8 and 16 to reach 32. An empty list stays at 0.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{17, 32}}) {
    NrbfDocument doc;
    std::vector<int32_t> items(c.count, 9);
    NrbfClass& root = doc.NewClass("R", "L");
    root.AddObject("list", doc, doc.NewInt32List(items));
    doc.SetRoot(doc.IndexOf(root));
    NrbfDocument back;
    NrbfReader reader;
    ASSERT_TRUE(reader.Read(NrbfWriter::ToBytes(doc), back)) << reader.Error().ToString();
    NrbfInt32List list;
    std::string error;
    ASSERT_TRUE(ReadNrbfInt32List(back, *back.Root()->Find("list"), list, error)) << error;
    EXPECT_EQ(list.capacity, c.capacity) << c.count;
    EXPECT_EQ(list.version, static_cast<int32_t>(c.count));
    EXPECT_EQ(list.items, items);
  }
}

// Byte edits of the peer's custom.sv (score -3, items 1,2,3 in an array of 4).
std::vector<uint8_t> Custom() { return ReadBytes(StorageTestData("nrbf/mono-custom.sv")); }

// Overwrites four bytes in little-endian order, so -3 becomes fd ff ff ff. The shift works on the
// unsigned value, and at + 3 must lie inside the buffer.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Returns a copy in which the remove bytes starting at at are replaced by insert; an empty insert
// just deletes them. at + remove must not pass the end, and whatever follows moves when the two
// lengths differ.
std::vector<uint8_t> Splice(const std::vector<uint8_t>& b, size_t at, size_t remove, const std::vector<uint8_t>& insert) {
  std::vector<uint8_t> out(b.begin(), b.begin() + static_cast<ptrdiff_t>(at));
  out.insert(out.end(), insert.begin(), insert.end());
  out.insert(out.end(), b.begin() + static_cast<ptrdiff_t>(at + remove), b.end());
  return out;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t from, size_t to) {
  return {b.begin() + static_cast<ptrdiff_t>(from), b.begin() + static_cast<ptrdiff_t>(to)};
}

// Encodes a string with its length in 7-bit groups, lowest first, the top bit marking that more
// follow: 200 becomes c8 01. The do loop runs once even for length 0, so an empty string still
// gets its 00 byte.
std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> out;
  size_t n = s.size();
  do {
    out.push_back(static_cast<uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
    n >>= 7;
  } while (n != 0);
  for (char ch : s) out.push_back(static_cast<uint8_t>(ch));
  return out;
}

TEST(NrbfRecord, ReaderAcceptsWhatThePeerAccepts) {
  const TestPlayerRecord custom{-3, INT32_MAX, INT32_MIN, std::vector<int32_t>{1, 2, 3}, 7, false, true};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    TestPlayerRecord expected;
  };
  std::vector<Case> cases;
  {
    // Another library name, 200 bytes long (a two-byte length prefix moves everything after it).
    cases.push_back({"long library name", Splice(Custom(), 0x16, 62, Text(std::string(200, 'k'))), custom});
  }
  {
    auto b = Custom();  // ids are labels: library 5, objects 10/30/40
    // Each id is changed both where it is defined and where it is referenced: the root at 0x01 and
    // 0x55, the library at 0x12 and 0x142, the list at 0x153 and 0x15e, the array at 0x202 and
    // 0x20f. A half-done pair would leave a reference without its target.
    PutI32(b, 0x01, 10);
    PutI32(b, 0x12, 5);
    PutI32(b, 0x55, 10);
    PutI32(b, 0x142, 5);
    PutI32(b, 0x153, 30);
    PutI32(b, 0x15e, 30);
    PutI32(b, 0x202, 40);
    PutI32(b, 0x20f, 40);
    cases.push_back({"renumbered ids", b, custom});
  }
  {
    auto b = Custom();
    PutI32(b, 0x05, 0);
    cases.push_back({"header id 0", b, custom});
  }
  {
    auto b = Custom();  // "Version=4.0.0.0" inside both list type names becomes 2.0.0.0
    // One search starts in the root's type list, the other at the list record's own class name.
    // Replacing a single digit keeps the string lengths, so the offsets stay the same.
    for (size_t at : {size_t{0xc0}, size_t{0x162}}) {
      auto p = std::search(b.begin() + static_cast<ptrdiff_t>(at), b.end(), "Version=4", "Version=4" + 9);
      ASSERT_NE(p, b.end());
      p[8] = '2';
    }
    cases.push_back({"other mscorlib version", b, custom});
  }
  {
    // The list record written inline in its member slot instead of a reference.
    const auto b = Custom();
    // The 5-byte reference at 0x152 is dropped and the list record from 0x15d takes its place. The
    // root's remaining members (0x157 to 0x15c) must follow before the array record at 0x20e.
    auto inlined = Slice(b, 0, 0x152);
    const auto list = Slice(b, 0x15d, 0x20e);
    inlined.insert(inlined.end(), list.begin(), list.end());
    const auto tail1 = Slice(b, 0x157, 0x15d);
    inlined.insert(inlined.end(), tail1.begin(), tail1.end());
    const auto tail2 = Slice(b, 0x20e, b.size());
    inlined.insert(inlined.end(), tail2.begin(), tail2.end());
    cases.push_back({"list inline", inlined, custom});
  }
  {
    auto b = Custom();  // stale values past the size are ignored
    PutI32(b, 0x224, 77);
    cases.push_back({"junk after size", b, custom});
  }
  {
    // No spare capacity: the array holds exactly the items.
    auto b = Splice(Custom(), 0x224, 4, {});
    PutI32(b, 0x213, 3);
    cases.push_back({"array length equals size", b, custom});
  }
  {
    // Members in another order, one missing (zero default, not the built default), one unknown.
    NrbfDocument doc;
    NrbfClass& pd = doc.NewClass("PlayerData", "Other");
    pd.Add("adsRemoved", true).Add("extra", 3.5).AddObject("unlockedSkinItems", doc, doc.NewInt32List(std::vector{4}));
    pd.Add("score", int32_t{5});
    doc.SetRoot(doc.IndexOf(pd));
    cases.push_back({"reordered, missing, extra", NrbfWriter::ToBytes(doc),
                     TestPlayerRecord{5, 0, 0, std::vector<int32_t>{4}, 0, false, true}});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlayerRecord read;
    std::string error;
    ASSERT_TRUE(ReadTestPlayerRecord(c.bytes, read, error)) << error;
    EXPECT_EQ(read, c.expected);
  }
}

TEST(NrbfRecord, ReaderRefusesBrokenRecordsNamingTheOffset) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t offset;
    const char* message;
  };
  std::vector<Case> cases;
  {
    auto b = Custom();
    PutI32(b, 0x206, 5);  // size 5 in an array of 4
    // The size is edited at 0x206, yet the error points to 0x152, the root's member slot that
    // refers to the list.
    cases.push_back({"size past array", b, 0x152, "has size 5 but its item array holds 4"});
  }
  {
    auto b = Custom();
    PutI32(b, 0x206, -1);
    cases.push_back({"negative size", b, 0x152, "has size -1"});
  }
  {
    // The array written inline in the _items slot: only class records may be inline.
    const auto b = Custom();
    auto out = Slice(b, 0, 0x201);
    const auto arr = Slice(b, 0x20e, 0x228);
    out.insert(out.end(), arr.begin(), arr.end());
    const auto rest = Slice(b, 0x206, 0x20e);
    out.insert(out.end(), rest.begin(), rest.end());
    out.push_back(0x0b);
    cases.push_back({"array inline", out, 0x201, "unexpected record type 0x0f"});
  }
  {
    auto b = Custom();
    b.push_back(0);
    b.push_back(0);
    cases.push_back({"trailing bytes", b, 0x229, "unexpected data after the message end record (2 bytes)"});
  }
  cases.push_back({"empty", {}, 0, "the stream ends inside the stream header"});
  {
    auto b = Custom();
    b.pop_back();
    cases.push_back({"no message end", b, 0x228, "ends before the message end record"});
  }
  {
    auto b = Custom();
    // The list reference takes 0x152 to 0x156 and the Int32 after it 0x157 to 0x15a, which puts
    // this Boolean at 0x15b.
    b[0x15b] = 2;  // soundSetting
    cases.push_back({"boolean 2", b, 0x15b, "Boolean value 0x02 is neither 0 nor 1"});
  }
  {
    NrbfDocument doc;  // score written as Int64
    NrbfClass& pd = doc.NewClass("PlayerData", "Kitout");
    pd.Add("score", int64_t{5});
    doc.SetRoot(doc.IndexOf(pd));
    const auto b = NrbfWriter::ToBytes(doc);
    // The value is the last thing before the one-byte end record, so it starts 8 + 1 bytes from
    // the end.
    cases.push_back({"score of another type", b, b.size() - 9, "member 'score' of 'PlayerData' is Int64, expected Int32"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlayerRecord read;
    std::string error;
    ASSERT_FALSE(ReadTestPlayerRecord(c.bytes, read, error));
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "offset %zu (", c.offset);
    // rfind from position 0 tests the start of the text, and the " (" in the prefix stops an
    // expected offset 33 from matching 338.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kitout::test
