// The binary object stream in general: every primitive's encoding, the 7-bit length prefix, a rich
// document surviving a round trip, and the reader refusing damaged input without crashing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Exercises the object stream's writer and reader on documents built in memory and on a stored set
// of damaged files. Hex turns readable byte strings into expected output, and Write encodes a
// document and reports a writer error as a test failure. The encoding tests compare selected bytes
// of the output and then read it back. RichDocument supplies one larger document, used for the
// round trip and as the source of truncated and altered streams. The refusal tests also check what
// is left behind: the writer's output buffer is unchanged, and the reader's document is empty.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

// The check is non-fatal, so after a writer error the caller still goes on with an empty vector.
std::vector<uint8_t> Write(const NrbfDocument& doc) {
  std::string error;
  auto bytes = NrbfWriter::ToBytes(doc, &error);
  EXPECT_FALSE(bytes.empty()) << error;
  return bytes;
}

TEST(NrbfStream, EveryPrimitiveHasItsEncoding) {
  struct Case {
    NrbfPrimitiveValue value;
    const char* bytes;
  };
  // Multi-byte numbers are little-endian, characters are UTF-8, and a Decimal is length-prefixed
  // text: "-12.50" has 6 characters, hence the leading 06. In the DateTime case bit 62 lands in
  // the last byte as 40, while the 5 stays in the first.
  const std::vector<Case> cases = {
      {true, "01"},
      {uint8_t{0xAB}, "ab"},
      {NrbfChar{u'é'}, "c3 a9"},
      {NrbfChar{u'€'}, "e2 82 ac"},
      {NrbfDecimal{"-12.50"}, "06 2d 31 32 2e 35 30"},
      {1.0, "00 00 00 00 00 00 f0 3f"},
      {int16_t{-2}, "fe ff"},
      {int32_t{-3}, "fd ff ff ff"},
      {int64_t{-4}, "fc ff ff ff ff ff ff ff"},
      {int8_t{-5}, "fb"},
      {1.0f, "00 00 80 3f"},
      {NrbfTimeSpan{10}, "0a 00 00 00 00 00 00 00"},
      {NrbfDateTime{(uint64_t{1} << 62) | 5}, "05 00 00 00 00 00 00 40"},
      {uint16_t{0xBEEF}, "ef be"},
      {uint32_t{0xDEADBEEF}, "ef be ad de"},
      {uint64_t{0x0102030405060708}, "08 07 06 05 04 03 02 01"},
  };
  for (const auto& c : cases) {
    const auto type = PrimitiveTypeOf(c.value);
    SCOPED_TRACE(NrbfPrimitiveName(type));
    NrbfDocument doc;
    NrbfClass& cls = doc.NewClass("P", "L");
    cls.Add("v", c.value);
    doc.SetRoot(0);
    const auto bytes = Write(doc);
    auto expected = Hex(c.bytes);
    expected.push_back(0x0b);
    // Fatal because the next line steps back expected.size() bytes from the end, which would leave
    // the buffer if the output were shorter.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<ptrdiff_t>(expected.size()), bytes.end()), expected);
    // The type list names the type code just before the library id.
    EXPECT_EQ(bytes[bytes.size() - expected.size() - 5], static_cast<uint8_t>(type));
    NrbfDocument back;
    NrbfReader reader;
    ASSERT_TRUE(reader.Read(bytes, back)) << reader.Error().ToString();
    // Comparing the variants checks the type as well as the value, so an Int32 read back as an
    // Int64 would fail.
    EXPECT_EQ(std::get<NrbfPrimitiveValue>(back.Root()->Find("v")->value), c.value);
  }
}

TEST(NrbfStream, LengthPrefixUsesSevenBitGroups) {
  struct Case {
    size_t length;
    const char* prefix;
  };
  // The lengths sit on both sides of the points where the prefix grows, 127 to 128 and 16383 to
  // 16384. For 300 the low seven bits are 0x2c, written as ac with the continuation bit, and the
  // rest is 02.
  for (const Case c : {Case{0, "00"}, Case{1, "01"}, Case{127, "7f"}, Case{128, "80 01"}, Case{300, "ac 02"},
                       Case{16383, "ff 7f"}, Case{16384, "80 80 01"}}) {
    NrbfDocument doc;
    doc.NewClass("P", std::string(c.length, 'x'));
    doc.SetRoot(0);
    const auto bytes = Write(doc);
    const auto prefix = Hex(c.prefix);
    // Header (17 bytes), then the library record: type byte, 4-byte id, the name.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.begin() + 22 + static_cast<ptrdiff_t>(prefix.size())), prefix)
        << c.length;
    NrbfDocument back;
    NrbfReader reader;
    ASSERT_TRUE(reader.Read(bytes, back)) << reader.Error().ToString();
    EXPECT_EQ(back.Root()->library->size(), c.length);
  }
}

// A document with every member kind: primitives, strings (shared, long, empty, null), nested classes
// of another library with a cycle back to the root, two lists (the second reuses the first's
// metadata), arrays of several element types and null references.
NrbfDocument RichDocument() {
  NrbfDocument doc;
  // This reference stays in use while strings, arrays and another class are added to doc, so the
  // document must keep its objects in place as it grows.
  NrbfClass& root = doc.NewClass("Game.Root", "LibA");
  root.Add("flag", true).Add("count", int32_t{-1}).Add("big", uint64_t{UINT64_MAX}).Add("ratio", 0.25f);
  root.Add("price", NrbfDecimal{"79228162514264337593543950335"}).Add("letter", NrbfChar{u'ß'});
  const NrbfIndex shared = doc.NewString("Español ✓");
  root.AddObject("title", doc, shared).AddObject("subtitle", doc, shared);
  root.AddString("long", doc, std::string(300, 'y')).AddString("empty", doc, "");
  // With no object to take it from, a null member has to state its kind; the null class reference
  // further down names its class and library too.
  root.AddNull("none", NrbfMemberKind::String);
  NrbfClass& child = doc.NewClass("Other.Child", "LibB");
  child.Add("depth", int16_t{2});
  child.AddObject("parent", doc, 0);
  root.AddObject("child", doc, doc.IndexOf(child));
  const std::vector<int32_t> a{1, 2, 3}, b{-9};
  // listB is given capacity 1 explicitly, where adding one item would give 4, so the round trip
  // also shows that the capacity is kept rather than recomputed.
  root.AddObject("listA", doc, doc.NewInt32List(a)).AddObject("listB", doc, doc.NewInt32List(b, 1, 0));
  NrbfArray doubles;
  doubles.element = NrbfPrimitive::Double;
  doubles.length = 2;
  // The raw element bytes must match the length: two Doubles of 8 bytes, 1.0 and then -2.0, in
  // little-endian order.
  doubles.bytes = Hex("00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 c0");
  root.AddObject("doubles", doc, doc.NewArray(doubles));
  NrbfArray flags;
  flags.element = NrbfPrimitive::Boolean;
  flags.length = 3;
  flags.bytes = {1, 0, 1};
  root.AddObject("flags", doc, doc.NewArray(flags));
  root.AddNull("noArray", NrbfMemberKind::PrimitiveArray);
  root.AddNull("noChild", NrbfMemberKind::Class, "Other.Child", "LibB");
  doc.SetRoot(0);
  return doc;
}

TEST(NrbfStream, RichDocumentSurvivesARoundTrip) {
  const auto bytes = Write(RichDocument());
  NrbfDocument back;
  NrbfReader reader;
  ASSERT_TRUE(reader.Read(bytes, back)) << reader.Error().ToString();
  // Writing what was read gives the same bytes: nothing the writer encodes is lost or changed.
  EXPECT_EQ(Write(back), bytes);

  const NrbfClass& root = *back.Root();
  EXPECT_EQ(root.name, "Game.Root");
  EXPECT_EQ(root.library, "LibA");
  const auto ref = [&](const char* name) { return std::get<NrbfRef>(root.Find(name)->value).index; };
  EXPECT_EQ(ref("title"), ref("subtitle"));  // one string object, written once and referenced again
  EXPECT_EQ(back.At(ref("title")).AsString()->value, "Español ✓");
  EXPECT_EQ(back.At(ref("long")).AsString()->value, std::string(300, 'y'));
  EXPECT_TRUE(root.Find("none")->IsNull());
  const NrbfClass* child = back.At(ref("child")).AsClass();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->library, "LibB");
  EXPECT_EQ(std::get<NrbfRef>(child->Find("parent")->value).index, back.RootIndex());
  NrbfInt32List listA, listB;
  std::string error;
  ASSERT_TRUE(ReadNrbfInt32List(back, *root.Find("listA"), listA, error)) << error;
  ASSERT_TRUE(ReadNrbfInt32List(back, *root.Find("listB"), listB, error)) << error;
  EXPECT_EQ(listA.items, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(listB.items, (std::vector<int32_t>{-9}));
  EXPECT_EQ(listB.capacity, 1u);
  const NrbfArray* doubles = back.At(ref("doubles")).AsArray();
  EXPECT_EQ(doubles->At(1), NrbfPrimitiveValue{-2.0});
  // The second list reuses the first one's metadata (a class-with-id record), so the list's class
  // name appears only in the root's type list and in the first list's record.
  const std::string text(bytes.begin(), bytes.end());
  size_t names = 0;
  for (size_t at = text.find("List`1"); at != std::string::npos; at = text.find("List`1", at + 1)) ++names;
  EXPECT_EQ(names, 3u);  // root's type list names it twice (listA, listB), the first list record once
}

TEST(NrbfStream, WriterRefusesDocumentsItCannotEncode) {
  struct Case {
    const char* name;
    std::function<void(NrbfDocument&, NrbfClass&)> build;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"duplicate member", [](NrbfDocument&, NrbfClass& c) { c.Add("a", 1).Add("a", 2); }, "two members named 'a'"},
      {"bad utf-8", [](NrbfDocument& d, NrbfClass& c) { c.AddString("s", d, "\xff"); }, "not valid UTF-8"},
      {"bad decimal", [](NrbfDocument&, NrbfClass& c) { c.Add("d", NrbfDecimal{"1e5"}); }, "invalid Decimal"},
      {"lone surrogate", [](NrbfDocument&, NrbfClass& c) { c.Add("c", NrbfChar{0xD800}); }, "surrogate"},
      {"kind mismatch",
       [](NrbfDocument& d, NrbfClass& c) {
         c.AddObject("s", d, d.NewString("x"));
         // AddObject has set a kind that fits the string; overwriting it afterwards makes the
         // declaration and the object disagree.
         c.members.back().kind = NrbfMemberKind::SystemClass;
       },
       "refers to an object that is not a SystemClass"},
      {"primitive type mismatch",
       [](NrbfDocument&, NrbfClass& c) {
         c.Add("v", int32_t{1});
         c.members.back().primitive = NrbfPrimitive::Int64;
       },
       "declared Int64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NrbfDocument doc;
    c.build(doc, doc.NewClass("P", "L"));
    doc.SetRoot(0);
    std::vector<uint8_t> out{7};
    NrbfWriter writer;
    EXPECT_FALSE(writer.Write(doc, out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});  // untouched
    EXPECT_NE(writer.Error().find(c.message), std::string::npos) << writer.Error();
  }
}

TEST(NrbfStream, DamagedCorpusIsRefusedAtTheRightOffset) {
  const auto dir = StorageTestData("nrbf/damaged");
  std::ifstream manifest(dir / "manifest.tsv");
  ASSERT_TRUE(manifest) << "missing manifest";
  std::set<std::string> listed;
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string name, offset, message;
    std::getline(fields, name, '\t');
    std::getline(fields, offset, '\t');
    // The last field is read to the end of the line, so a message may itself contain tabs; the
    // offset before it is decimal.
    std::getline(fields, message);
    SCOPED_TRACE(name);
    listed.insert(name);
    NrbfDocument doc;
    NrbfReader reader;
    ASSERT_FALSE(reader.Read(ReadBytes(dir / name), doc));
    EXPECT_EQ(reader.Error().offset, std::stoul(offset)) << reader.Error().ToString();
    EXPECT_NE(reader.Error().message.find(message), std::string::npos) << reader.Error().ToString();
    EXPECT_EQ(doc.Size(), 0u);
  }
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".sv") {
      ++files;
      EXPECT_TRUE(listed.count(e.path().filename())) << e.path().filename() << " is not in the manifest";
    }
  // The loop shows that the files are listed, and equal counts then show that no listed file is
  // gone. The minimum below keeps an empty folder with an empty manifest from passing.
  EXPECT_EQ(files, listed.size());
  EXPECT_GE(files, 40u);
}

TEST(NrbfStream, EveryTruncationAndByteChangeIsRefusedOrReadsAsAWritableDocument) {
  const auto bytes = Write(RichDocument());
  // One reader and one document serve all the attempts, so a Read must not depend on what an
  // earlier one left behind.
  NrbfReader reader;
  NrbfDocument doc;
  // Stops short of the full length: the last byte is the message end record, so any shorter prefix
  // is incomplete.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ASSERT_FALSE(reader.Read(std::span(bytes.data(), n), doc)) << "prefix of " << n;
    EXPECT_LE(reader.Error().offset, n);
  }
  size_t accepted = 0;
  NrbfWriter writer;
  std::vector<uint8_t> rewritten;
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (uint8_t v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      // Writing the value already there would leave the stream intact and count as accepted
      // without testing anything.
      if (bytes[at] == v) continue;
      auto damaged = bytes;
      damaged[at] = v;
      if (!reader.Read(damaged, doc)) {
        EXPECT_LT(reader.Error().offset, damaged.size() + 1);
        continue;
      }
      ++accepted;  // a changed value rather than a changed structure
      rewritten.clear();
      // The output need not reproduce the damaged bytes, but the writer must be able to encode
      // whatever the reader let through.
      EXPECT_TRUE(writer.Write(doc, rewritten)) << "byte " << at << ": " << writer.Error();
    }
  }
  // Without this, a reader that refused every change would pass and the writer check would never
  // run.
  EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace kitout::test
