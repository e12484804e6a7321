/*
 * Lets code name the storage types without including their definitions; the enum base types here
 * must match those in the full definitions.
 */
#pragma once
// Forward declarations of the storage module.
#include <cstdint>

namespace kitout {
class KeyValueStore;
class MemoryKeyValueStore;
class SqliteKeyValueStore;
class DataFolder;
class StorageSystem;
class NrbfDocument;
class NrbfReader;
class NrbfWriter;
class NrbfRecordReader;
struct NrbfClass;
struct NrbfMember;
struct NrbfArray;
struct NrbfString;
struct NrbfReadError;
enum class KeyValueType : uint8_t;
enum class NrbfPrimitive : uint8_t;
enum class NrbfMemberKind : uint8_t;
}  // namespace kitout
