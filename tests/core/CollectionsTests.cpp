/*
 * Exercises the core containers and collection helpers through their public calls alone: priority
 * queue, shuffle and random picks, appending to a copy, serializable dictionaries and ring queue.
 * The random tests run on the engine fixture because the helpers draw from the engine's random
 * source; the rest need no engine. The dictionary tests move data between the live map and the
 * parallel key and value lists through the two serialize hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ArrayExtensions.h"
#include "core/Extensions.h"
#include "core/PriorityQueue.h"
#include "core/RingQueue.h"
#include "core/SerializableDictionary.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// Order looks at priority alone, while equality also compares the name. So {2, "a"} and {2, "c"}
// tie in the queue yet remain different items for Contains.
struct Request {
  int priority;
  std::string name;
  int CompareTo(const Request& other) const { return priority - other.priority; }
  friend bool operator==(const Request& a, const Request& b) { return a.priority == b.priority && a.name == b.name; }
};

TEST(PriorityQueueTest, SmallestFirstAndEqualItemsInArrivalOrder) {
  PriorityQueue<Request> queue;
  for (auto r : {Request{2, "a"}, Request{1, "b"}, Request{2, "c"}, Request{0, "d"}, Request{1, "e"}}) queue.Enqueue(r);
  EXPECT_EQ(queue.Count(), 5);
  EXPECT_TRUE(queue.Contains(Request{2, "c"}));  // equal, not the same object
  EXPECT_FALSE(queue.Contains(Request{2, "x"}));
  std::string order;
  while (queue.Count() > 0) order += queue.Dequeue().name;
  // Priority 0 gives d, the two 1s give b then e, and the two 2s give a then c. A heap without a
  // tie-break on arrival could swap the equal ones.
  EXPECT_EQ(order, "dbeac");

  PriorityQueue<int> ints;  // no CompareTo: ordered by <
  for (int v : {3, 1, 2, 1}) ints.Enqueue(v);
  EXPECT_EQ(ints.Dequeue(), 1);
  // The duplicate 1 is kept as an entry of its own, so it is still at the front after the first
  // was taken.
  EXPECT_EQ(ints.Peek(), 1);
}

class RandomHelpersTest : public test::EngineFixture {};

TEST_F(RandomHelpersTest, ShuffleFollowsTheSwapRuleOverTheEngineSource) {
  // The same draws, replayed on a copy of the source, give the documented swap sequence.
  RandomSource replay = engine().RandomData();
  std::vector<int> list = {10, 11, 12, 13, 14, 15};
  std::vector<int> expected = list;
  // For i = 6 the draw is one of 0 to 5 and swaps with slot 5; the last draw is at i = 2. Shuffle
  // must make the same five draws in the same order, or the two sources drift apart.
  for (size_t i = expected.size(); i > 1; --i)
    std::swap(expected[static_cast<size_t>(replay.Range(0, static_cast<int32_t>(i)))], expected[i - 1]);
  Extensions::Shuffle(list);
  EXPECT_EQ(list, expected);
}

TEST_F(RandomHelpersTest, RandomListsAndPicks) {
  EXPECT_EQ(Extensions::GetRandomList(1), (std::vector<int32_t>{0}));
  EXPECT_TRUE(Extensions::GetRandomList(0).empty());
  std::vector<int32_t> list = Extensions::GetRandomList(50);
  std::sort(list.begin(), list.end());
  // Once sorted, slot i must hold i, which rules out gaps and duplicates among the 50 values.
  for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], i);

  // Every index is reachable and nothing outside is ever picked.
  const std::vector<std::string> items = {"a", "b", "c"};
  std::map<std::string, int> seen;
  // With even picks, the chance that 300 draws miss one of three items is negligible, so this does
  // not depend on the seed.
  for (int i = 0; i < 300; ++i) ++seen[Extensions::PickRandom(items)];
  EXPECT_EQ(seen.size(), 3u);
  const int colours[] = {7, 8};
  std::map<int, int> picked;
  for (int i = 0; i < 50; ++i) ++picked[Extensions::PickRandom(colours)];
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_TRUE(picked.contains(7) && picked.contains(8));
}

TEST(ArrayExtensionsTest, AddItemAppendsToACopy) {
  const std::vector<int> original = {1, 2};
  EXPECT_EQ(ArrayExtensions::AddItem(original, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(original.size(), 2u);
  // A null source counts as empty. The element type is spelled out because it can't be deduced
  // from nullptr.
  EXPECT_EQ(ArrayExtensions::AddItem<int>(nullptr, 5), (std::vector<int>{5}));
}

TEST(SerializableDictionaryTest, StoredFormRoundTripsAndRepeatedKeysKeepTheLast) {
  IntStringDictionary d = IntStringDictionary::New();
  d.dictionary = {{9, "English"}, {10, "Spanish"}};
  d.OnBeforeSerialize();
  ASSERT_EQ(d.keys.size(), 2u);
  // Checks pairs by shared index, so the test does not depend on the order in which the map is
  // written out.
  for (size_t i = 0; i < d.keys.size(); ++i) EXPECT_EQ(d.values[i], d.dictionary.at(d.keys[i]));

  IntStringDictionary loaded;
  // Key 9 appears at index 0 with "old" and at index 2 with "English"; the later pair must win.
  loaded.keys = {9, 10, 9};
  loaded.values = {"old", "Spanish", "English"};
  loaded.OnAfterDeserialize();
  EXPECT_EQ(loaded.dictionary, (IntStringDictionary::Map{{9, "English"}, {10, "Spanish"}}));
  EXPECT_TRUE(loaded.keys.empty());
  EXPECT_TRUE(loaded.values.empty());

  SimpleParticleDisctionary effects = SimpleParticleDisctionary::New();
  effects.keys = {"CoinsParticles"};
  // A null value still makes an entry, so the key must be found after loading.
  effects.values = {nullptr};
  effects.OnAfterDeserialize();
  EXPECT_TRUE(effects.dictionary.contains("CoinsParticles"));

  LocalizationDictionary table = LocalizationDictionary::New();
  table.keys = {"Play"};
  // The inner dictionary has already been rebuilt and its lists are empty, so its map itself must
  // survive being stored as a value.
  table.values = {loaded};
  table.OnAfterDeserialize();
  EXPECT_EQ(table.dictionary.at("Play").dictionary.at(10), "Spanish");
}

TEST(SerializableDictionaryTest, FewerValuesThanKeysKeepsTheCompletePairs) {
  Log::SetConsoleEnabled(false);
  auto sink = std::make_shared<CaptureSink>();
  Log::AddSink(sink);
  IntStringDictionary d;
  d.keys = {1, 2, 3};
  d.values = {"one"};
  d.OnAfterDeserialize();
  Log::RemoveSink(sink);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(d.dictionary, (IntStringDictionary::Map{{1, "one"}}));
  // Two keys lack a value, yet the mismatch is reported once for the whole load.
  EXPECT_EQ(sink->Messages(LogLevel::Error).size(), 1u);
}

// The ring queue keeps first-in first-out order across the wrap of its buffer and through growth
// while wrapped, as a pool taking from the front and giving back at the back does.
TEST(RingQueueTest, KeepsItsOrderAcrossTheWrapAndWhileGrowing) {
  RingQueue<int> q;
  std::vector<int> taken;
  int next = 0;
  // Turn the buffer of four round several times, then grow it while its front is not at index 0.
  for (int i = 0; i < 3; ++i) q.push_back(next++);
  // The queue holds 0, 1, 2 at first. Ten turns take 0 to 9 and add 3 to 12, which leaves 10, 11,
  // 12 and next at 13.
  for (int turn = 0; turn < 10; ++turn) {
    taken.push_back(q.front());
    q.pop_front();
    q.push_back(next++);
  }
  // Adds 13 to 18, so nine items no longer fit in four slots and the buffer must grow with its
  // order intact.
  for (int i = 0; i < 6; ++i) q.push_back(next++);
  ASSERT_EQ(q.size(), 9u);
  EXPECT_EQ(q.back(), next - 1);
  std::vector<int> seen(q.begin(), q.end());
  while (!q.empty()) {
    taken.push_back(q.front());
    q.pop_front();
  }
  std::vector<int> expected(static_cast<size_t>(next));
  for (int i = 0; i < next; ++i) expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(taken, expected);
  // The first ten values were taken before the iterator copy was made, so that copy starts at 10.
  EXPECT_EQ(seen, std::vector<int>(expected.begin() + 10, expected.end()));
}

}  // namespace
}  // namespace kitout
