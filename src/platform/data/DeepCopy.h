#pragma once
// DeepCopy: a copy of the whole Value graph reachable from a Value.
//   - None stays None; numbers, booleans, text, vectors, colours and enum values are copied as they are;
//   - every list and map is copied once per call: a list reached twice (shared) gives one new list
//     reached twice, and a list that contains itself gives a new list that contains itself;
//   - records are cloned (their C++ members copy by value), and members that hold Values are deep-copied;
//   - callables become None;
//   - engine objects are kept as references to the same object (they belong to the engine).
// Safe on a worker thread on data that no other thread changes meanwhile: it touches nothing but the
// graph and the (read-only) registered record types. Lists and maps are walked without recursion, so
// depth is bounded only by memory.
#include "platform/data/Value.h"

namespace kitout {

Value DeepCopy(const Value& original);

}  // namespace kitout
