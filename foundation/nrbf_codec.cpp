/*
 * Turns a list of string pairs into the byte stream of a serialized .NET string dictionary and
 * back. Encoding merges repeated keys, then writes the records in a fixed order through Writer.
 * Decoding takes two passes: Reader first parses the records into nodes and class layouts, keeping
 * references as ids, and after the end record Extract follows the ids from the root to the pairs.
 * The reading functions return false on failure, and the first reason is kept. Position, memory
 * budget and id tables are shared by both passes, so a Reader serves one stream.
 */
#include "foundation/nrbf_codec.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace nrbf {
namespace {

// The codes of MS-NRBF: record types, member binary types and primitive types.
namespace records {
// The codes are written to and compared with bytes of the stream, so their values belong to the
// file format and cannot be renumbered.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithId = 1;
constexpr std::uint8_t kSystemClassWithMembers = 2;
constexpr std::uint8_t kClassWithMembers = 3;
constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kBinaryArray = 7;
constexpr std::uint8_t kMemberPrimitiveTyped = 8;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kObjectNullMultiple256 = 13;
constexpr std::uint8_t kObjectNullMultiple = 14;
constexpr std::uint8_t kArraySinglePrimitive = 15;
constexpr std::uint8_t kArraySingleObject = 16;
constexpr std::uint8_t kArraySingleString = 17;
}  // namespace records

namespace binary_types {
// Each code also decides what follows it in the type information: a primitive code, a name, a name
// with a library id, or nothing. ReadTypeInfo has to consume exactly that, or later reads start at
// the wrong byte.
constexpr std::uint8_t kPrimitive = 0;
constexpr std::uint8_t kString = 1;
constexpr std::uint8_t kObject = 2;
constexpr std::uint8_t kSystemClass = 3;
constexpr std::uint8_t kClass = 4;
constexpr std::uint8_t kObjectArray = 5;
constexpr std::uint8_t kStringArray = 6;
constexpr std::uint8_t kPrimitiveArray = 7;
}  // namespace binary_types

namespace primitive_types {
constexpr std::uint8_t kBoolean = 1;
constexpr std::uint8_t kByte = 2;
constexpr std::uint8_t kChar = 3;
constexpr std::uint8_t kDecimal = 5;
constexpr std::uint8_t kDouble = 6;
constexpr std::uint8_t kInt16 = 7;
constexpr std::uint8_t kInt32 = 8;
constexpr std::uint8_t kInt64 = 9;
constexpr std::uint8_t kSByte = 10;
constexpr std::uint8_t kSingle = 11;
constexpr std::uint8_t kTimeSpan = 12;
constexpr std::uint8_t kDateTime = 13;
constexpr std::uint8_t kUInt16 = 14;
constexpr std::uint8_t kUInt32 = 15;
constexpr std::uint8_t kUInt64 = 16;
}  // namespace primitive_types

// The runtime's own type texts. The runtime's reader resolves these by name, so they must name mscorlib
// exactly as the .NET Framework does (newer runtimes forward these names to their own library).
#define GOALBOUND_NRBF_STRING \
  "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// EncodeStringDictionary writes this name and Extract tests it on the way back, so it has to begin
// with kDictionaryPrefix and contain kSecondStringArgument after that, or the reader refuses the
// writer's own output.
constexpr std::string_view kDictionaryName =
    "System.Collections.Generic.Dictionary`2[[" GOALBOUND_NRBF_STRING "],[" GOALBOUND_NRBF_STRING "]]";
constexpr std::string_view kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[" GOALBOUND_NRBF_STRING "]]";
constexpr std::string_view kPairName =
    "System.Collections.Generic.KeyValuePair`2[[" GOALBOUND_NRBF_STRING "],[" GOALBOUND_NRBF_STRING "]]";
constexpr std::string_view kPairArrayName =
    "System.Collections.Generic.KeyValuePair`2[[" GOALBOUND_NRBF_STRING "],[" GOALBOUND_NRBF_STRING "]][]";
#undef GOALBOUND_NRBF_STRING

// Files from other runtime versions carry other assembly texts, so the reader only checks the type itself.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[System.String,";
// Searched for after the prefix, since the assembly text in between varies. A dictionary with
// integer values has "],[System.Int32," in this place and is refused.
constexpr std::string_view kSecondStringArgument = "],[System.String,";

// Nesting in a dictionary stream is three levels deep; the limit only stops hostile input from exhausting
// the stack.
constexpr int kMaxDepth = 32;

// ---------------------------------------------------------------------------------------------------------
// Writing

class Writer {
 public:
  void Byte(std::uint8_t value) { bytes_.push_back(value); }

  // Low byte first, whatever the machine's own byte order: 258 becomes 02 01 00 00 and -1 becomes
  // FF FF FF FF.
  void Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
  }

  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first, then the bytes.
  void Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      // The cast keeps the low eight bits, and the set top bit says that another group follows. A
      // length of 300 gives AC; then 300 >> 7 = 2 is below 0x80 and ends the prefix as 02.
      bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }

  // Moves the buffer out, so it comes last: the writer's content is not to be relied on
  // afterwards.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Keeps a key at the place where it first appears, with the value it was given last: a=1, b=2, a=3
// becomes a=3, b=2. The map's keys are views into `entries`, so they copy no text but need
// `entries` to stay alive and unchanged.
StringEntries WithoutDuplicateKeys(const StringEntries& entries) {
  StringEntries unique;
  unique.reserve(entries.size());
  std::unordered_map<std::string_view, std::size_t> positions;
  for (const auto& [key, value] : entries) {
    const auto [it, inserted] = positions.emplace(key, unique.size());
    if (inserted) {
      unique.emplace_back(key, value);
    } else {
      unique[it->second].second = value;
    }
  }
  return unique;
}

// ---------------------------------------------------------------------------------------------------------
// Reading

// A member value or array element. Primitive members are skipped: the dictionary's Version and HashSize
// carry nothing a reader needs.
struct Value {
  // Inline and Reference both lead to a node, but a reference may name an object that comes later
  // in the stream, so it stays an id until Resolve.
  enum class Kind : std::uint8_t { Null, Primitive, Inline, Reference };
  Kind kind = Kind::Null;
  // Inline: index of the node; Reference: the object id; Null in an array: how many elements it covers.
  std::int64_t number = 1;
};

// Describes a class once; records that reuse it through kClassWithId share it by its index in
// layouts_. When types are present, the three vectors run in parallel with one element per member.
struct ClassLayout {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<std::uint8_t> binaryTypes;     // empty when the record carries no member types
  std::vector<std::uint8_t> primitiveTypes;  // per member, meaningful for primitive members only
};

// One object of the stream. The kind decides which fields count: `layout` and `values` for a
// class, `text` for a string, `values` for an array. An array of primitives is skipped over and
// keeps `values` empty.
struct Node {
  enum class Kind : std::uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  std::size_t layout = 0;
  std::string text;
  std::vector<Value> values;
};

bool IsPrimitiveType(std::uint8_t type) {
  return type >= primitive_types::kBoolean && type <= primitive_types::kUInt64 && type != 4;
}

// What the reader may allocate per byte it was given, plus a small fixed allowance. An honest stream needs
// well under a quarter of it; a crafted one (a long text referred to by thousands of pairs, thousands of
// empty records) would otherwise make a small file take gigabytes.
constexpr std::size_t kMemoryPerInputByte = 64;
// The fixed part keeps tiny streams readable: 100 bytes of input may cost 100 * 64 + 65536 = 71936
// bytes.
constexpr std::size_t kMemoryAllowance = 64 * 1024;
// A node also costs its entry in the id table.
constexpr std::size_t kNodeCost = sizeof(Node) + 64;

class Reader {
 public:
  // The budget is set here from the input's size, and Charge only lowers it. `bytes` is a view, so
  // the caller's buffer has to outlive the Reader.
  explicit Reader(std::span<const std::uint8_t> bytes)
      : bytes_(bytes), memoryLeft_(bytes.size() * kMemoryPerInputByte + kMemoryAllowance) {}

  // Extract runs only after a complete parse, because the ids it follows may point at any record.
  // `error` may be null and is written on failure only.
  std::optional<StringEntries> Read(std::string* error) {
    std::optional<StringEntries> entries;
    if (ReadStream()) {
      reading_ = false;
      entries = Extract();
    }
    if (!entries && error) *error = error_.empty() ? "malformed settings data" : error_;
    return entries;
  }

 private:
  // Always returns false, so a caller can report and leave in one statement. Later reasons are
  // dropped, which keeps the first cause when several callers fail in turn.
  bool Fail(std::string why) {
    // Once the records are read, the position no longer says where the fault is.
    if (error_.empty()) error_ = reading_ ? std::move(why) + " at byte " + std::to_string(position_) : std::move(why);
    return false;
  }

  // position_ never passes the end, because each advance is first checked against the bytes left;
  // otherwise this unsigned subtraction would wrap to a huge number.
  std::size_t Left() const { return bytes_.size() - position_; }

  // The budget is compared before it is lowered, since an unsigned value would wrap below zero.
  // Nothing is given back when temporary texts are freed, so it limits the sum of all charges, not
  // the peak.
  bool Charge(std::size_t bytes) {
    if (bytes > memoryLeft_) return Fail("the data would take more memory than its size allows");
    memoryLeft_ -= bytes;
    return true;
  }

  bool ReadByte(std::uint8_t& out) {
    if (Left() < 1) return Fail("unexpected end of data");
    out = bytes_[position_++];
    return true;
  }

  bool ReadInt32(std::int32_t& out) {
    if (Left() < 4) return Fail("unexpected end of data");
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[position_ + i]) << (8 * i);
    position_ += 4;
    out = static_cast<std::int32_t>(bits);
    return true;
  }

  // Negative counts stop here because callers cast the result to std::size_t, where -1 would
  // become the largest value. Zero is accepted.
  bool ReadCount(std::int32_t& out, const char* what) {
    if (!ReadInt32(out)) return false;
    if (out < 0) return Fail(std::string("negative ") + what);
    return true;
  }

  bool Skip(std::size_t count) {
    if (Left() < count) return Fail("unexpected end of data");
    position_ += count;
    return true;
  }

  // Undoes Writer::Text: AC 02 gives 0x2C + (2 << 7) = 300. The length is checked against the data
  // left and the budget before the copy, so a false length allocates nothing.
  bool ReadText(std::string& out) {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      if (group == 5) return Fail("length prefix longer than five bytes");
      std::uint8_t byte = 0;
      if (!ReadByte(byte)) return false;
      length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * group);
      if ((byte & 0x80) == 0) {
        // The fifth group starts at bit 28, so a byte of at most 7 keeps the length within 31
        // bits.
        if (group == 4 && byte > 0x07) return Fail("length prefix out of range");
        break;
      }
    }
    if (length > Left()) return Fail("text longer than the data left");
    if (!Charge(sizeof(std::string) + length)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return true;
  }

  // Classes, texts and arrays share one id space. `emplace` leaves an existing entry alone and
  // reports it, so a repeated id fails instead of redirecting references.
  bool Register(std::int32_t objectId, std::size_t node) {
    if (!ids_.emplace(objectId, node).second) return Fail("object id " + std::to_string(objectId) + " repeated");
    return true;
  }

  // Reads the header, then records until the end marker. Only libraries and whole objects are
  // accepted at this level; a null or a reference here fails in ReadObject. Bytes after the marker
  // are not read.
  bool ReadStream() {
    std::uint8_t type = 0;
    if (!ReadByte(type)) return false;
    if (type != records::kSerializedStreamHeader) return Fail("not a serialization header");
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!ReadInt32(rootId_) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unsupported format version");
    for (;;) {
      if (!ReadByte(type)) return false;
      if (type == records::kMessageEnd) return true;
      if (type == records::kBinaryLibrary) {
        if (!ReadLibrary()) return false;
        continue;
      }
      std::size_t node = 0;
      if (!ReadObject(type, 0, node)) return false;
    }
  }

  // No later step looks a library up, so its id and name are read just to reach the next record.
  bool ReadLibrary() {
    std::int32_t libraryId = 0;
    std::string name;
    return ReadInt32(libraryId) && ReadText(name);
  }

  // Reads one object record whose type byte is already consumed and returns its index through
  // `node`. Nested objects come back here through ReadValue with depth + 1, so this one check
  // bounds the recursion of classes and arrays alike.
  bool ReadObject(std::uint8_t type, int depth, std::size_t& node) {
    if (depth > kMaxDepth) return Fail("records nested too deeply");
    switch (type) {
      case records::kClassWithId:
      case records::kSystemClassWithMembers:
      case records::kClassWithMembers:
      case records::kSystemClassWithMembersAndTypes:
      case records::kClassWithMembersAndTypes: return ReadClass(type, depth, node);
      case records::kBinaryObjectString: {
        std::int32_t objectId = 0;
        Node string;
        string.kind = Node::Kind::String;
        if (!ReadInt32(objectId) || !ReadText(string.text) || !Charge(kNodeCost)) return false;
        node = nodes_.size();
        nodes_.push_back(std::move(string));
        return Register(objectId, node);
      }
      case records::kBinaryArray:
      case records::kArraySinglePrimitive:
      case records::kArraySingleObject:
      case records::kArraySingleString: return ReadArray(type, depth, node);
      default: return Fail("unexpected record type " + std::to_string(type));
    }
  }

  // The object id comes first. kClassWithId then names an earlier class record whose layout it
  // shares; the other types bring their own layout, which is filed under their object id for later
  // records.
  bool ReadClass(std::uint8_t type, int depth, std::size_t& node) {
    std::int32_t objectId = 0;
    if (!ReadInt32(objectId)) return false;
    std::size_t layoutIndex = 0;
    if (type == records::kClassWithId) {
      std::int32_t metadataId = 0;
      if (!ReadInt32(metadataId)) return false;
      const auto it = layoutsById_.find(metadataId);
      if (it == layoutsById_.end()) return Fail("class metadata " + std::to_string(metadataId) + " not found");
      layoutIndex = it->second;
    } else {
      ClassLayout layout;
      if (!Charge(sizeof(ClassLayout)) || !ReadLayout(type, layout)) return false;
      layoutIndex = layouts_.size();
      layouts_.push_back(std::move(layout));
      if (!layoutsById_.emplace(objectId, layoutIndex).second) return Fail("class metadata id repeated");
    }
    if (!Charge(kNodeCost)) return false;
    node = nodes_.size();
    nodes_.emplace_back().layout = layoutIndex;
    // The node is added and registered, still empty, before its members are read, so nested
    // records get later indices and one that repeats this id is refused.
    if (!Register(objectId, node)) return false;

    // Nested records append to nodes_ and layouts_, so both are indexed afresh on every step.
    const std::size_t memberCount = layouts_[layoutIndex].memberNames.size();
    std::vector<Value> values;
    // A kClassWithId record is short but may share a layout with many members. Each member takes
    // at least one byte, so the bytes left cap the reservation.
    values.reserve(std::min(memberCount, Left()));
    for (std::size_t i = 0; i < memberCount; ++i) {
      const ClassLayout& layout = layouts_[layoutIndex];
      Value value;
      // Primitive members with a declared type stand bare, without a record byte, and only the
      // layout tells them apart. In a class without member types, each value must be a record.
      if (!layout.binaryTypes.empty() && layout.binaryTypes[i] == binary_types::kPrimitive) {
        if (!SkipPrimitive(layout.primitiveTypes[i])) return false;
        value.kind = Value::Kind::Primitive;
      } else if (!ReadValue(depth, value, nullptr)) {
        return false;
      }
      if (!Charge(sizeof(Value))) return false;
      values.push_back(value);
    }
    nodes_[node].values = std::move(values);
    return true;
  }

  // The stream holds name, member count, member names, types and library id in this order. The
  // last two depend on the record type, and each has to be consumed for the member values to start
  // at the right byte.
  bool ReadLayout(std::uint8_t type, ClassLayout& layout) {
    std::int32_t memberCount = 0;
    if (!ReadText(layout.name) || !ReadCount(memberCount, "member count")) return false;
    // Every member name takes at least its length byte, so a larger count cannot be honest.
    if (static_cast<std::size_t>(memberCount) > Left()) return Fail("member count larger than the data left");
    // The two extra bytes cover the member's places in binaryTypes and primitiveTypes.
    if (!Charge(static_cast<std::size_t>(memberCount) * (sizeof(std::string) + 2))) return false;
    layout.memberNames.resize(static_cast<std::size_t>(memberCount));
    for (std::string& name : layout.memberNames) {
      if (!ReadText(name)) return false;
    }
    if (type == records::kSystemClassWithMembersAndTypes || type == records::kClassWithMembersAndTypes) {
      if (!ReadMemberTypes(layout)) return false;
    }
    if (type == records::kClassWithMembers || type == records::kClassWithMembersAndTypes) {
      std::int32_t libraryId = 0;
      if (!ReadInt32(libraryId)) return false;
    }
    return true;
  }

  // The binary type codes come first and their additional information follows in the same order,
  // hence the two steps. For a dictionary written here with pairs, the codes are 0, 3, 0, 3,
  // followed by 8, the comparer's name, 8 and the pair array's name.
  bool ReadMemberTypes(ClassLayout& layout) {
    const std::size_t count = layout.memberNames.size();
    if (count > Left()) return Fail("member types missing");
    layout.binaryTypes.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
    position_ += count;
    layout.primitiveTypes.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (!ReadTypeInfo(layout.binaryTypes[i], layout.primitiveTypes[i])) return false;
    }
    return true;
  }

  // The additional type information that follows a binary type; `primitive` is set for primitive types.
  bool ReadTypeInfo(std::uint8_t binaryType, std::uint8_t& primitive) {
    std::string name;
    std::int32_t libraryId = 0;
    switch (binaryType) {
      case binary_types::kPrimitive:
      case binary_types::kPrimitiveArray:
        if (!ReadByte(primitive)) return false;
        if (!IsPrimitiveType(primitive)) return Fail("unknown primitive type " + std::to_string(primitive));
        return true;
      case binary_types::kString:
      case binary_types::kObject:
      case binary_types::kObjectArray:
      case binary_types::kStringArray: return true;
      case binary_types::kSystemClass: return ReadText(name);
      case binary_types::kClass: return ReadText(name) && ReadInt32(libraryId);
      default: return Fail("unknown binary type " + std::to_string(binaryType));
    }
  }

  // Moves past a value without decoding it. Each type takes at least one byte, which the checks of
  // counts against Left() rely on.
  bool SkipPrimitive(std::uint8_t primitive) {
    switch (primitive) {
      case primitive_types::kBoolean:
      case primitive_types::kByte:
      case primitive_types::kSByte: return Skip(1);
      case primitive_types::kInt16:
      case primitive_types::kUInt16: return Skip(2);
      case primitive_types::kInt32:
      case primitive_types::kUInt32:
      case primitive_types::kSingle: return Skip(4);
      case primitive_types::kInt64:
      case primitive_types::kUInt64:
      case primitive_types::kDouble:
      case primitive_types::kTimeSpan:
      case primitive_types::kDateTime: return Skip(8);
      case primitive_types::kChar: {
        // One UTF-8 encoded character; its lead byte gives its length.
        if (Left() < 1) return Fail("unexpected end of data");
        const std::uint8_t lead = bytes_[position_];
        // The limits are tested from the highest down: 0x41 skips 1 byte, 0xF0 skips 4, 0xE2 skips
        // 3 and 0xC3 skips 2.
        return Skip(lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
      }
      case primitive_types::kDecimal: {
        std::string text;
        return ReadText(text);
      }
      default: return Fail("unknown primitive type " + std::to_string(primitive));
    }
  }

  // One member value or array element. Runs of nulls are only valid in arrays, which pass `nullRun`.
  bool ReadValue(int depth, Value& out, std::int64_t* nullRun) {
    // A library record can stand in front of a value, so the loop goes on until the value itself
    // is read.
    for (;;) {
      std::uint8_t type = 0;
      if (!ReadByte(type)) return false;
      switch (type) {
        case records::kBinaryLibrary:
          if (!ReadLibrary()) return false;
          continue;
        case records::kMemberPrimitiveTyped: {
          std::uint8_t primitive = 0;
          if (!ReadByte(primitive) || !SkipPrimitive(primitive)) return false;
          out.kind = Value::Kind::Primitive;
          return true;
        }
        case records::kMemberReference: {
          std::int32_t objectId = 0;
          if (!ReadInt32(objectId)) return false;
          out.kind = Value::Kind::Reference;
          out.number = objectId;
          return true;
        }
        // `number` keeps its default of 1, so ReadArray counts this as one element.
        case records::kObjectNull: out.kind = Value::Kind::Null; return true;
        case records::kObjectNullMultiple256:
        case records::kObjectNullMultiple: {
          if (nullRun == nullptr) return Fail("null run outside an array");
          std::int32_t count = 0;
          if (type == records::kObjectNullMultiple256) {
            std::uint8_t small = 0;
            if (!ReadByte(small)) return false;
            count = small;
          } else if (!ReadInt32(count)) {
            return false;
          }
          // ReadArray takes a run of 0 as no run at all and would count the null as one element,
          // so an empty run is refused here.
          if (count <= 0) return Fail("empty null run");
          *nullRun = count;
          out.kind = Value::Kind::Null;
          return true;
        }
        default: {
          std::size_t node = 0;
          if (!ReadObject(type, depth + 1, node)) return false;
          out.kind = Value::Kind::Inline;
          out.number = static_cast<std::int64_t>(node);
          return true;
        }
      }
    }
  }

  // kBinaryArray states its shape, rank and element type; the other records imply them, except
  // that kArraySinglePrimitive adds a type byte. `elementType` then only tells bare primitives
  // from records; it does not check the elements.
  bool ReadArray(std::uint8_t type, int depth, std::size_t& node) {
    std::int32_t objectId = 0;
    std::int32_t length = 0;
    std::uint8_t elementType = binary_types::kObject;
    std::uint8_t primitive = 0;
    if (!ReadInt32(objectId)) return false;
    if (type == records::kBinaryArray) {
      std::uint8_t shape = 0;
      std::int32_t rank = 0;
      if (!ReadByte(shape) || !ReadInt32(rank)) return false;
      if (shape > 5) return Fail("unknown array shape");
      if (rank != 1) return Fail("array rank other than one");
      if (!ReadCount(length, "array length")) return false;
      // The shapes with offsets carry a lower bound per dimension.
      if (shape >= 3 && !Skip(4)) return false;
      if (!ReadByte(elementType) || !ReadTypeInfo(elementType, primitive)) return false;
    } else {
      if (!ReadCount(length, "array length")) return false;
      if (type == records::kArraySinglePrimitive) {
        elementType = binary_types::kPrimitive;
        if (!ReadByte(primitive)) return false;
        if (!IsPrimitiveType(primitive)) return Fail("unknown primitive type " + std::to_string(primitive));
      }
    }
    if (!Charge(kNodeCost)) return false;
    node = nodes_.size();
    nodes_.emplace_back().kind = Node::Kind::Array;
    if (!Register(objectId, node)) return false;

    if (elementType == binary_types::kPrimitive) {
      // Each element takes at least one byte, so this bounds the loop by the input's size. The
      // values are not kept.
      if (static_cast<std::size_t>(length) > Left()) return Fail("array longer than the data left");
      for (std::int32_t i = 0; i < length; ++i) {
        if (!SkipPrimitive(primitive)) return false;
      }
      return true;
    }
    // Null runs let a short stream declare a long array, so elements are kept as runs and memory stays
    // bounded by the stream's size.
    std::vector<Value> values;
    values.reserve(std::min(static_cast<std::size_t>(length), Left()));
    // Counts elements, not stored values: a length of 5 read as a reference, a run of 3 nulls and
    // a reference goes 5, 4, 1, 0 and stores three values.
    std::int64_t remaining = length;
    while (remaining > 0) {
      Value value;
      std::int64_t nullRun = 0;
      if (!ReadValue(depth, value, &nullRun)) return false;
      // Without this check `remaining` would drop below zero and the loop would end as if the
      // array were complete.
      if (nullRun > remaining) return Fail("null run past the array's end");
      if (nullRun > 0) value.number = nullRun;
      remaining -= value.kind == Value::Kind::Null ? value.number : 1;
      if (!Charge(sizeof(Value))) return false;
      values.push_back(value);
    }
    nodes_[node].values = std::move(values);
    return true;
  }

  // Null for a null value; the node for an inline record or a resolved reference.
  bool Resolve(const Value& value, std::optional<std::size_t>& node) {
    // Runs in the second pass, when all records are registered, so an object may be referenced
    // before it appears, as the writer does with the comparer and the pair array. A null is a
    // success with an empty `node`; false means failure.
    switch (value.kind) {
      case Value::Kind::Null: node.reset(); return true;
      case Value::Kind::Inline: node = static_cast<std::size_t>(value.number); return true;
      case Value::Kind::Reference: {
        const auto it = ids_.find(static_cast<std::int32_t>(value.number));
        if (it == ids_.end()) return Fail("reference to missing object " + std::to_string(value.number));
        node = it->second;
        return true;
      }
      case Value::Kind::Primitive: break;
    }
    return Fail("a primitive where an object was expected");
  }

  // The member's value, or nullopt for a member the class does not have.
  std::optional<Value> Member(const Node& object, std::string_view name) const {
    const ClassLayout& layout = layouts_[object.layout];
    for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
      // ReadClass stores one value per member in the same order, so the index of the name is also
      // the index of the value.
      if (layout.memberNames[i] == name) return object.values[i];
    }
    return std::nullopt;
  }

  // A string member: null reads as an empty text when allowed.
  bool ReadStringMember(const Node& pair, std::string_view name, bool nullAllowed, std::string& out) {
    const std::optional<Value> value = Member(pair, name);
    if (!value) return Fail("pair without " + std::string(name));
    std::optional<std::size_t> node;
    if (!Resolve(*value, node)) return false;
    if (!node) {
      if (!nullAllowed) return Fail("null " + std::string(name));
      out.clear();
      return true;
    }
    if (nodes_[*node].kind != Node::Kind::String) return Fail(std::string(name) + " is not a text");
    // Charged for each copy, because many pairs may refer to the same text.
    if (!Charge(sizeof(std::string) + nodes_[*node].text.size())) return false;
    out = nodes_[*node].text;
    return true;
  }

  // Goes from the root to the pair array, then to each pair and its two texts. This pass adds no
  // nodes, so references into nodes_ stay valid throughout.
  std::optional<StringEntries> Extract() {
    const auto rootIt = ids_.find(rootId_);
    if (rootIt == ids_.end()) return Failed("root object missing");
    const Node& root = nodes_[rootIt->second];
    if (root.kind != Node::Kind::Class) return Failed("root is not an object");
    const std::string& name = layouts_[root.layout].name;
    if (!name.starts_with(kDictionaryPrefix) ||
        name.find(kSecondStringArgument, kDictionaryPrefix.size()) == std::string::npos) {
      return Failed("root is not a string dictionary");
    }

    StringEntries entries;
    // A dictionary that never held an entry is written without this member.
    const std::optional<Value> pairsValue = Member(root, "KeyValuePairs");
    // A missing or null pair array gives an empty list, which differs from the std::nullopt of a
    // failure.
    if (!pairsValue) return entries;
    std::optional<std::size_t> pairsNode;
    if (!Resolve(*pairsValue, pairsNode)) return std::nullopt;
    if (!pairsNode) return entries;
    if (nodes_[*pairsNode].kind != Node::Kind::Array) return Failed("pairs are not an array");

    std::unordered_map<std::string, std::size_t> positions;
    for (const Value& element : nodes_[*pairsNode].values) {
      std::optional<std::size_t> pairNode;
      if (!Resolve(element, pairNode)) return std::nullopt;
      // A null element fails here just like a text or an array does.
      if (!pairNode || nodes_[*pairNode].kind != Node::Kind::Class) return Failed("pair is not an object");
      const Node& pair = nodes_[*pairNode];
      std::string key;
      std::string value;
      if (!ReadStringMember(pair, "key", false, key) || !ReadStringMember(pair, "value", true, value)) {
        return std::nullopt;
      }
      // The runtime would refuse a repeated key; a damaged file is better read with the last value.
      if (!Charge(sizeof(std::string) + key.size() + 64)) return std::nullopt;  // its place in `positions`
      // The map keeps its own copy of the key, so `key` can still be moved into the result below.
      const auto [it, inserted] = positions.emplace(key, entries.size());
      if (inserted) {
        entries.emplace_back(std::move(key), std::move(value));
      } else {
        entries[it->second].second = std::move(value);
      }
    }
    return entries;
  }

  std::optional<StringEntries> Failed(std::string why) {
    Fail(std::move(why));
    return std::nullopt;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t memoryLeft_ = 0;
  std::size_t position_ = 0;
  bool reading_ = true;
  std::string error_;
  std::int32_t rootId_ = 0;
  // Values lead to nodes by index or object id, not by pointer, because this vector moves its
  // content as it grows.
  std::vector<Node> nodes_;
  std::vector<ClassLayout> layouts_;
  std::unordered_map<std::int32_t, std::size_t> ids_;
  // Keyed by the object id of the record that brought the layout. kClassWithId records add nothing
  // here, so their ids cannot serve as metadata ids.
  std::unordered_map<std::int32_t, std::size_t> layoutsById_;
};

// Trial division by odd numbers up to the square root; dividing the candidate instead of squaring
// `divisor` avoids overflow near INT32_MAX. It expects a candidate above 1, and the caller passes
// odd numbers past the table.
bool IsPrime(std::int32_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  for (std::int32_t divisor = 3; divisor <= candidate / divisor; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

}  // namespace

// Gives the smallest table prime that is not below `count`: 0 to 3 give 3, 4 gives 7 and 12 gives
// 17.
std::int32_t DictionaryHashSize(std::int32_t count) {
  // The runtime's prime table for hash table sizes.
  static constexpr std::array<std::int32_t, 72> kPrimes = {
      3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
      131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
      1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
      12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
      108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
      968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  for (const std::int32_t prime : kPrimes) {
    if (prime >= count) return prime;
  }
  // Past the table the runtime takes the next odd prime that is not one more than a multiple of 101.
  for (std::int32_t candidate = count | 1; candidate > 0 && candidate < INT32_MAX; candidate += 2) {
    if (IsPrime(candidate) && (candidate - 1) % 101 != 0) return candidate;
  }
  return count;
}

// Writes the dictionary, its comparer and the pair array as separate top-level records joined by
// ids; the pairs and their texts are nested in the array. An empty list leaves out the fourth
// member and the array, a form that Extract reads back as an empty list.
std::vector<std::uint8_t> EncodeStringDictionary(const StringEntries& entries) {
  const StringEntries unique = WithoutDuplicateKeys(entries);
  const auto count = static_cast<std::int32_t>(unique.size());
  const bool hasPairs = count > 0;
  constexpr std::int32_t kDictionaryId = 1;
  constexpr std::int32_t kComparerId = 2;
  constexpr std::int32_t kPairsId = 3;

  Writer out;
  out.Byte(records::kSerializedStreamHeader);
  out.Int32(kDictionaryId);  // root
  out.Int32(-1);             // header id
  out.Int32(1);              // major version
  out.Int32(0);              // minor version

  out.Byte(records::kSystemClassWithMembersAndTypes);
  out.Int32(kDictionaryId);
  out.Text(kDictionaryName);
  out.Int32(hasPairs ? 4 : 3);
  out.Text("Version");
  out.Text("Comparer");
  out.Text("HashSize");
  if (hasPairs) out.Text("KeyValuePairs");
  out.Byte(binary_types::kPrimitive);
  out.Byte(binary_types::kSystemClass);
  out.Byte(binary_types::kPrimitive);
  if (hasPairs) out.Byte(binary_types::kSystemClass);
  // These details must follow the order of the codes above: a primitive member gives its type
  // code, a system class its name.
  out.Byte(primitive_types::kInt32);
  out.Text(kComparerName);
  out.Byte(primitive_types::kInt32);
  if (hasPairs) out.Text(kPairArrayName);
  // A dictionary filled by one add per entry has counted that many changes.
  out.Int32(count);
  out.Byte(records::kMemberReference);
  out.Int32(kComparerId);
  // Five entries give 7; an empty dictionary writes 0 instead of the table's smallest prime.
  out.Int32(hasPairs ? DictionaryHashSize(count) : 0);
  if (hasPairs) {
    out.Byte(records::kMemberReference);
    out.Int32(kPairsId);
  }

  out.Byte(records::kSystemClassWithMembersAndTypes);
  out.Int32(kComparerId);
  out.Text(kComparerName);
  // With zero members, neither type codes nor values follow, and a system class has no library id.
  out.Int32(0);

  if (hasPairs) {
    out.Byte(records::kBinaryArray);
    out.Int32(kPairsId);
    out.Byte(0);  // single-dimension array
    out.Int32(1);
    out.Int32(count);
    out.Byte(binary_types::kSystemClass);
    out.Text(kPairName);

    // The runtime numbers objects as it meets them and gives struct records the negated number.
    std::int32_t nextId = kPairsId + 1;
    // Ids go on from 4: the first pair is -4 with texts 5 and 6, the second is -7 with texts 8 and
    // 9. The first pair also carries the layout, so later ones name -4 as their metadata.
    const std::int32_t pairMetadataId = -nextId;
    for (std::size_t i = 0; i < unique.size(); ++i) {
      if (i == 0) {
        out.Byte(records::kSystemClassWithMembersAndTypes);
        out.Int32(-nextId++);
        out.Text(kPairName);
        out.Int32(2);
        out.Text("key");
        out.Text("value");
        out.Byte(binary_types::kString);
        out.Byte(binary_types::kString);
      } else {
        out.Byte(records::kClassWithId);
        out.Int32(-nextId++);
        out.Int32(pairMetadataId);
      }
      out.Byte(records::kBinaryObjectString);
      out.Int32(nextId++);
      out.Text(unique[i].first);
      out.Byte(records::kBinaryObjectString);
      out.Int32(nextId++);
      out.Text(unique[i].second);
    }
  }
  // ReadStream succeeds only on meeting this marker, so a stream cut short before it fails to
  // decode.
  out.Byte(records::kMessageEnd);
  return out.Take();
}

// Each call makes a new Reader, as its position, budget and tables belong to one stream. The
// entries are copies and do not depend on `bytes` afterwards.
std::optional<StringEntries> DecodeStringDictionary(std::span<const std::uint8_t> bytes, std::string* error) {
  return Reader(bytes).Read(error);
}

}  // namespace nrbf
