#pragma once
// Record type codes of the binary object stream, shared by the reader and the writer.
#include <cstdint>

namespace kitout::nrbf {

inline constexpr uint8_t kHeader = 0x00;
inline constexpr uint8_t kClassWithId = 0x01;
inline constexpr uint8_t kSystemClassWithMembersAndTypes = 0x04;
inline constexpr uint8_t kClassWithMembersAndTypes = 0x05;
inline constexpr uint8_t kBinaryObjectString = 0x06;
inline constexpr uint8_t kMemberReference = 0x09;
inline constexpr uint8_t kObjectNull = 0x0A;
inline constexpr uint8_t kMessageEnd = 0x0B;
inline constexpr uint8_t kBinaryLibrary = 0x0C;
inline constexpr uint8_t kObjectNullMultiple256 = 0x0D;
inline constexpr uint8_t kObjectNullMultiple = 0x0E;
inline constexpr uint8_t kArraySinglePrimitive = 0x0F;

}  // namespace kitout::nrbf
