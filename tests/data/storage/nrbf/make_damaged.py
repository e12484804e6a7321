#!/usr/bin/env python3
"""Builds the damaged-file corpus from mono-custom.sv: truncations at every record, wrong type codes,
huge lengths, bad ids and allocation bombs. Writes damaged/*.sv and damaged/manifest.tsv, whose lines
are: file, the offset the reader must name, and a part of its message. Run from this folder."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
base = open(os.path.join(HERE, "mono-custom.sv"), "rb").read()
assert len(base) == 553
out_dir = os.path.join(HERE, "damaged")
cases = []


def add(name, data, offset, message):
    cases.append((name, bytes(data), offset, message))


def put(data, at, raw):
    b = bytearray(data)
    b[at:at + len(raw)] = raw
    return b


def i32(v):
    return struct.pack("<i", v)


def lps(s):
    s = s.encode()
    n, pre = len(s), bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        pre.append(b | (0x80 if n else 0))
        if not n:
            return bytes(pre) + s


# Truncated at and inside every record.
add("trunc-header.sv", base[:9], 9, "the stream ends inside the stream header")
add("trunc-after-header.sv", base[:0x11], 0x11, "the stream ends before the message end record")
add("trunc-library.sv", base[:0x30], 0x16, "the length 61 of a library name exceeds the 25 bytes left")
add("trunc-after-library.sv", base[:0x54], 0x54, "the stream ends before the message end record")
add("trunc-class-name.sv", base[:0x5c], 0x59, "the length 10 of a class name exceeds the 2 bytes left")
add("trunc-class-types.sv", base[:0x100], 0xc0, "the length 126 of a member's class name exceeds the 63 bytes left")
add("trunc-class-values.sv", base[:0x150], 0x14e, "the stream ends inside a primitive value")
add("trunc-after-class.sv", base[:0x15d], 0x15d, "the stream ends before the message end record")
add("trunc-list.sv", base[:0x205], 0x202, "the stream ends inside a member reference")
add("trunc-after-list.sv", base[:0x20e], 0x20e, "the stream ends before the message end record")
add("trunc-array.sv", base[:0x220], 0x213, "array length 4 does not fit the 8 bytes left")
add("trunc-no-end.sv", base[:0x228], 0x228, "the stream ends before the message end record")
add("empty.sv", b"", 0, "the stream ends inside the stream header")

# Wrong type codes.
add("record-unknown.sv", put(base, 0x54, b"\x63"), 0x54, "unknown record type 0x63")
add("record-unsupported.sv", put(base, 0x54, b"\x07"), 0x54, "unsupported record type 0x07 (BinaryArray)")
add("record-null-outside.sv", put(base, 0x54, b"\x0a"), 0x54, "ObjectNull record outside an object")
add("record-second-header.sv", put(base, 0x54, b"\x00"), 0x54, "a second stream header")
add("not-a-stream.sv", put(base, 0, b"\x0c"), 0, "the stream does not start with a header record (found 0x0c)")
add("version.sv", put(base, 9, i32(2)), 9, "unsupported format version 2.0")
add("member-kind-object.sv", put(base, 0xb6, b"\x02"), 0xb6, "member 'score' has the unsupported type Object")
add("member-kind-unknown.sv", put(base, 0xb6, b"\x09"), 0xb6, "member 'score' has the unknown type code 0x09")
add("primitive-code-4.sv", put(base, 0xbd, b"\x04"), 0xbd, "member 'score' has the unknown primitive type code 0x04")
add("primitive-code-18.sv", put(base, 0xbd, b"\x12"), 0xbd, "member 'score' has the unknown primitive type code 0x12")
add("array-element-unknown.sv", put(base, 0x217, b"\x11"), 0x217, "array of the unknown primitive type code 0x11")
add("array-element-char.sv", put(base, 0x217, b"\x03"), 0x217, "array of the unsupported element type Char")
add("array-element-mismatch.sv", put(base, 0x217, b"\x0f"), 0x201,
    "member '_items' of type PrimitiveArray holds an array of UInt32")
add("boolean-2.sv", put(base, 0x15b, b"\x02"), 0x15b, "Boolean value 0x02 is neither 0 nor 1")
add("value-record-library.sv", put(base, 0x152, b"\x0c"), 0x152,
    "unexpected record type 0x0c (BinaryLibrary) in the value of member 'unlockedSkinItems'")

# Bad ids.
add("ref-missing.sv", put(base, 0x153, i32(9)), 0x152, "member 'unlockedSkinItems' refers to object id 9")
add("ref-to-array.sv", put(base, 0x153, i32(4)), 0x152, "member 'unlockedSkinItems' of type SystemClass holds an array")
add("library-unknown.sv", put(base, 0x142, i32(7)), 0x142, "class 'PlayerData' names library id 7")
add("library-twice.sv", base[:0x54] + base[0x11:0x54] + base[0x54:], 0x54, "library id 2 appears twice")
add("object-id-twice.sv", put(base, 0x15e, i32(1)), 0x15d, "object id 1 appears twice")
add("object-id-zero.sv", put(base, 0x15e, i32(0)), 0x15d, "object id 0")
add("root-missing.sv", put(base, 1, i32(9)), 1, "the root object id 9 is not in the stream")
add("root-is-array.sv", put(base, 1, i32(4)), 0x20e, "the root object is not a class object")
add("trailing.sv", base + b"\x00", 0x229, "unexpected data after the message end record (1 bytes)")

# Huge lengths and counts.
add("string-length-huge.sv", base[:0x59] + b"\xff\xff\xff\xff\x07" + base[0x5a:], 0x59,
    "the length 2147483647 of a class name exceeds")
add("string-length-overflow.sv", base[:0x59] + b"\xff\xff\xff\xff\x0f" + base[0x5a:], 0x59,
    "the length of a class name does not fit 31 bits")
add("string-length-6-bytes.sv", base[:0x59] + b"\x80\x80\x80\x80\x80\x01" + base[0x5a:], 0x59,
    "the length of a class name does not fit 31 bits")
add("member-count-huge.sv", put(base, 0x64, i32(0x7fffffff)), 0x64, "member count 2147483647 does not fit")
add("member-count-negative.sv", put(base, 0x64, i32(-1)), 0x64, "member count -1 does not fit")
add("array-length-huge.sv", put(base, 0x213, i32(0x7fffffff)), 0x213, "array length 2147483647 does not fit")
add("array-length-negative.sv", put(base, 0x213, i32(-1)), 0x213, "array length -1 does not fit")
add("null-run-huge.sv", put(base, 0x152, b"\x0e" + i32(0x7fffffff)), 0x152,
    "a run of 2147483647 nulls does not fit the 4 members left")
add("null-run-over-primitive.sv", base[:0x152] + b"\x0d\x02" + base[0x157:], 0x154,
    "a run of nulls covers the primitive member 'selectedSkinID'")

# Inline class records nested past the depth limit.
lib = b"\x0c" + i32(2) + lps("L")
header = b"\x00" + i32(1) + i32(-1) + i32(1) + i32(0)
nested, offsets = bytearray(header + lib), []
for level in range(40):
    offsets.append(len(nested))
    nested += b"\x05" + i32(level + 1) + lps("N") + i32(1) + lps("c") + b"\x04" + lps("N") + i32(2) + i32(2)
nested += b"\x0a" + b"\x0b"
add("nesting-deep.sv", nested, offsets[33], "objects nested more than 32 deep")

# Class-with-id records that each cost 200 member slots for 11 bytes.
bomb = bytearray(header + lib)
bomb += b"\x05" + i32(1) + lps("B") + i32(200) + b"".join(lps("m%d" % i) for i in range(200))
bomb += b"\x01" * 200 + i32(2) + b"\x0d\xc8"
first_record_end = len(bomb)
records = 2000
bomb += b"".join(b"\x01" + i32(10 + k) + i32(1) + b"\x0d\xc8" for k in range(records)) + b"\x0b"
slots, at = 200, None
for k in range(records):
    if slots + 200 > len(bomb):
        at = first_record_end + 11 * k
        break
    slots += 200
assert at is not None
add("slots-bomb.sv", bomb, at, "more member values than the stream can hold")

# Class-with-id records that each copy a 4,000-byte member name for 10 bytes of input.
meta = bytearray(header + lib)
meta += b"\x05" + i32(1) + lps("M") + i32(1) + lps("n" * 4000) + b"\x00" + b"\x01" + i32(2) + b"\x00"
meta_first_end = len(meta)
records = 3000
meta += b"".join(b"\x01" + i32(10 + k) + i32(1) + b"\x00" for k in range(records)) + b"\x0b"
copied, at = 0, None
for k in range(records):
    copied += 1 + 1 + 4000  # class name, library name and member name
    if copied > 8 * len(meta) + 4096:
        at = meta_first_end + 10 * k
        break
assert at is not None
add("metadata-bomb.sv", meta, at, "class-with-id records copy more metadata than the stream's size allows")

for f in os.listdir(out_dir) if os.path.isdir(out_dir) else []:
    os.remove(os.path.join(out_dir, f))
os.makedirs(out_dir, exist_ok=True)
with open(os.path.join(out_dir, "manifest.tsv"), "w") as m:
    for name, data, offset, message in cases:
        open(os.path.join(out_dir, name), "wb").write(data)
        m.write("%s\t%d\t%s\n" % (name, offset, message))
print(len(cases), "files")
