#include "foundation/nrbf_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace {

using nrbf::DecodeStringDictionary;
using nrbf::EncodeStringDictionary;
using nrbf::StringEntries;
using Bytes = std::vector<std::uint8_t>;

// Hand-built streams: every byte below is written out from the MS-NRBF record layouts, never produced by
// our writer, so the writer and the reader cannot agree on a shared mistake.
class Stream {
 public:
  Stream& Hex(std::initializer_list<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  // The characters of a text; its length prefix is written by hand with Hex.
  Stream& Ascii(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes Take() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The type texts as the .NET Framework runtime writes them.
#define STRING_4 "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define STRING_2 "System.String, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// 226 bytes, prefix E2 01.
constexpr std::string_view kDictionary4 = "System.Collections.Generic.Dictionary`2[[" STRING_4 "],[" STRING_4 "]]";
constexpr std::string_view kDictionary2 = "System.Collections.Generic.Dictionary`2[[" STRING_2 "],[" STRING_2 "]]";
// 146 bytes, prefix 92 01.
constexpr std::string_view kComparer4 = "System.Collections.Generic.GenericEqualityComparer`1[[" STRING_4 "]]";
constexpr std::string_view kComparer2 = "System.Collections.Generic.GenericEqualityComparer`1[[" STRING_2 "]]";
// 228 bytes, prefix E4 01; with the array brackets 230 bytes, prefix E6 01.
constexpr std::string_view kPair4 = "System.Collections.Generic.KeyValuePair`2[[" STRING_4 "],[" STRING_4 "]]";
constexpr std::string_view kPair2 = "System.Collections.Generic.KeyValuePair`2[[" STRING_2 "],[" STRING_2 "]]";
constexpr std::string_view kPairArray4 = "System.Collections.Generic.KeyValuePair`2[[" STRING_4 "],[" STRING_4 "]][]";
constexpr std::string_view kPairArray2 = "System.Collections.Generic.KeyValuePair`2[[" STRING_2 "],[" STRING_2 "]][]";
struct Names {
  std::string_view dictionary, comparer, pair, pairArray;
};
constexpr Names kNames4{kDictionary4, kComparer4, kPair4, kPairArray4};
constexpr Names kNames2{kDictionary2, kComparer2, kPair2, kPairArray2};
// Another generic collection whose name has the dictionary's length, so the hand-written prefix still fits.
constexpr Names kSortedListNames{"System.Collections.Generic.SortedList`2[[" STRING_4 "],[" STRING_4 "]]", kComparer4,
                                 kPair4, kPairArray4};
#undef STRING_4
#undef STRING_2

Stream& Header(Stream& s) {
  // SerializationHeaderRecord: type 0, root id 1, header id -1, major 1, minor 0.
  return s.Hex({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
}

// The dictionary's class record up to its member values. With pairs: four members, else three.
Stream& DictionaryClass(Stream& s, const Names& names, bool withPairs) {
  s.Hex({0x04, 0x01, 0x00, 0x00, 0x00})  // SystemClassWithMembersAndTypes, object id 1
      .Hex({0xE2, 0x01})
      .Ascii(names.dictionary)
      .Hex({static_cast<std::uint8_t>(withPairs ? 0x04 : 0x03), 0x00, 0x00, 0x00})  // member count
      .Hex({0x07})
      .Ascii("Version")
      .Hex({0x08})
      .Ascii("Comparer")
      .Hex({0x08})
      .Ascii("HashSize");
  if (withPairs) s.Hex({0x0D}).Ascii("KeyValuePairs");
  s.Hex({0x00, 0x03, 0x00});                                          // Primitive, SystemClass, Primitive
  if (withPairs) s.Hex({0x03});                                       // SystemClass
  s.Hex({0x08}).Hex({0x92, 0x01}).Ascii(names.comparer).Hex({0x08});  // Int32, comparer type, Int32
  if (withPairs) s.Hex({0xE6, 0x01}).Ascii(names.pairArray);
  return s;
}

Stream& ComparerRecord(Stream& s, const Names& names) {
  // SystemClassWithMembersAndTypes, object id 2, no members.
  return s.Hex({0x04, 0x02, 0x00, 0x00, 0x00}).Hex({0x92, 0x01}).Ascii(names.comparer).Hex({0x00, 0x00, 0x00, 0x00});
}

// BinaryArray id 3, single-dimension, rank 1, `length` elements of the pair struct.
Stream& PairArrayRecord(Stream& s, const Names& names, std::uint8_t length) {
  return s.Hex({0x07, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, length, 0x00, 0x00, 0x00, 0x03})
      .Hex({0xE4, 0x01})
      .Ascii(names.pair);
}

// The first pair: the struct's class record with id -4 and members key and value, both String.
Stream& FirstPairClass(Stream& s, const Names& names) {
  return s.Hex({0x04, 0xFC, 0xFF, 0xFF, 0xFF})
      .Hex({0xE4, 0x01})
      .Ascii(names.pair)
      .Hex({0x02, 0x00, 0x00, 0x00, 0x03})
      .Ascii("key")
      .Hex({0x05})
      .Ascii("value")
      .Hex({0x01, 0x01});
}

// What the runtime writes for { "Music": "7", "Sfx": "10" }.
Bytes RuntimeTwoEntries(const Names& names = kNames4) {
  Stream s;
  Header(s);
  DictionaryClass(s, names, true)
      .Hex({0x02, 0x00, 0x00, 0x00})         // Version 2
      .Hex({0x09, 0x02, 0x00, 0x00, 0x00})   // Comparer: MemberReference to 2
      .Hex({0x03, 0x00, 0x00, 0x00})         // HashSize 3
      .Hex({0x09, 0x03, 0x00, 0x00, 0x00});  // KeyValuePairs: MemberReference to 3
  ComparerRecord(s, names);
  PairArrayRecord(s, names, 0x02);
  FirstPairClass(s, names)
      .Hex({0x06, 0x05, 0x00, 0x00, 0x00, 0x05})  // BinaryObjectString id 5
      .Ascii("Music")
      .Hex({0x06, 0x06, 0x00, 0x00, 0x00, 0x01})
      .Ascii("7")
      .Hex({0x01, 0xF9, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF})  // ClassWithId -7, metadata -4
      .Hex({0x06, 0x08, 0x00, 0x00, 0x00, 0x03})
      .Ascii("Sfx")
      .Hex({0x06, 0x09, 0x00, 0x00, 0x00, 0x02})
      .Ascii("10")
      .Hex({0x0B});  // MessageEnd
  return s.Take();
}

// What the runtime writes for a dictionary that never held an entry: three members, HashSize 0.
Bytes RuntimeEmptyThreeMembers(const Names& names = kNames4) {
  Stream s;
  Header(s);
  DictionaryClass(s, names, false)
      .Hex({0x00, 0x00, 0x00, 0x00})        // Version 0
      .Hex({0x09, 0x02, 0x00, 0x00, 0x00})  // Comparer: MemberReference to 2
      .Hex({0x00, 0x00, 0x00, 0x00});       // HashSize 0
  ComparerRecord(s, names).Hex({0x0B});
  return s.Take();
}

// Booleans are interned, so a second "True" is a MemberReference to the first; a null value is ObjectNull.
Bytes RuntimeReferenceAndNull() {
  Stream s;
  Header(s);
  DictionaryClass(s, kNames4, true)
      .Hex({0x03, 0x00, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x00})
      .Hex({0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00});
  ComparerRecord(s, kNames4);
  PairArrayRecord(s, kNames4, 0x03);
  FirstPairClass(s, kNames4)
      .Hex({0x06, 0x05, 0x00, 0x00, 0x00, 0x0A})
      .Ascii("Fullscreen")
      .Hex({0x06, 0x06, 0x00, 0x00, 0x00, 0x04})
      .Ascii("True")
      .Hex({0x01, 0xF9, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF})
      .Hex({0x06, 0x08, 0x00, 0x00, 0x00, 0x05})
      .Ascii("VSync")
      .Hex({0x09, 0x06, 0x00, 0x00, 0x00})                          // MemberReference to "True" (id 6)
      .Hex({0x01, 0xF6, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF})  // ClassWithId -10
      .Hex({0x06, 0x0B, 0x00, 0x00, 0x00, 0x08})
      .Ascii("Nickname")
      .Hex({0x0A})  // ObjectNull
      .Hex({0x0B});
  return s.Take();
}

// A valid stream in another order: the array before the comparer, a BinaryLibrary record in between, and a
// key that refers forward to a string written at top level after the array.
Bytes ReorderedWithForwardReference() {
  Stream s;
  Header(s);
  DictionaryClass(s, kNames4, true)
      .Hex({0x01, 0x00, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x00})
      .Hex({0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00});
  PairArrayRecord(s, kNames4, 0x01);
  FirstPairClass(s, kNames4)
      .Hex({0x09, 0x14, 0x00, 0x00, 0x00})  // key: MemberReference to id 20, not yet written
      .Hex({0x06, 0x05, 0x00, 0x00, 0x00, 0x09})
      .Ascii("1920x1080")
      .Hex({0x0C, 0x07, 0x00, 0x00, 0x00, 0x04})  // BinaryLibrary id 7
      .Ascii("Game");
  ComparerRecord(s, kNames4).Hex({0x06, 0x14, 0x00, 0x00, 0x00, 0x0A}).Ascii("Resolution").Hex({0x0B});
  return s.Take();
}

StringEntries MustDecode(const Bytes& bytes) {
  std::string error;
  const auto entries = DecodeStringDictionary(bytes, &error);
  EXPECT_TRUE(entries.has_value()) << error;
  return entries.value_or(StringEntries{});
}

TEST(NrbfCodecTest, WriterMatchesTheRuntimeByteForByte) {
  EXPECT_EQ(EncodeStringDictionary({{"Music", "7"}, {"Sfx", "10"}}), RuntimeTwoEntries());
  // An empty store is written as the runtime writes a dictionary that never held an entry.
  EXPECT_EQ(EncodeStringDictionary({}), RuntimeEmptyThreeMembers());
}

TEST(NrbfCodecTest, ReadsWhatTheRuntimeWrites) {
  const StringEntries twoEntries{{"Music", "7"}, {"Sfx", "10"}};
  EXPECT_EQ(MustDecode(RuntimeTwoEntries()), twoEntries);
  EXPECT_EQ(MustDecode(RuntimeTwoEntries(kNames2)), twoEntries) << "older library version texts";
  EXPECT_EQ(MustDecode(RuntimeEmptyThreeMembers()), StringEntries{});
  EXPECT_EQ(MustDecode(RuntimeEmptyThreeMembers(kNames2)), StringEntries{});
  EXPECT_EQ(MustDecode(RuntimeReferenceAndNull()),
            (StringEntries{{"Fullscreen", "True"}, {"VSync", "True"}, {"Nickname", ""}}));
  EXPECT_EQ(MustDecode(ReorderedWithForwardReference()), (StringEntries{{"Resolution", "1920x1080"}}));
}

TEST(NrbfCodecTest, RoundTripsATableOfDictionaries) {
  StringEntries manyKeys;
  for (int i = 0; i < 500; ++i) manyKeys.emplace_back("key" + std::to_string(i), std::to_string(i * 7));
  const struct {
    const char* name;
    StringEntries entries;
  } cases[] = {
      {"empty", {}},
      {"one entry", {{"MusicVolume", "10"}}},
      {"empty texts", {{"", ""}, {"blank", ""}}},
      {"multi-byte UTF-8", {{"Lautst\u00e4rke", "\u65e5\u672c\u8a9e \U0001F3AE"}, {"\u00e9", "\u00fc"}}},
      {"127 bytes, one length byte", {{"k", std::string(127, 'a')}}},
      {"128 bytes, two length bytes", {{std::string(128, 'k'), std::string(128, 'v')}}},
      {"20000 bytes, three length bytes", {{"long", std::string(20000, 'x')}}},
      {"repeated values", {{"a", "True"}, {"b", "True"}, {"c", "True"}}},
      {"500 keys", manyKeys},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MustDecode(EncodeStringDictionary(c.entries)), c.entries);
  }
}

TEST(NrbfCodecTest, RepeatedKeyKeepsFirstPlaceAndLastValue) {
  const StringEntries written = {{"a", "1"}, {"b", "2"}, {"a", "3"}};
  const StringEntries expected = {{"a", "3"}, {"b", "2"}};
  EXPECT_EQ(MustDecode(EncodeStringDictionary(written)), expected);

  // The same rule when reading a damaged file that repeats a key.
  Stream s;
  Header(s);
  DictionaryClass(s, kNames4, true)
      .Hex({0x02, 0x00, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x00})
      .Hex({0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00});
  ComparerRecord(s, kNames4);
  PairArrayRecord(s, kNames4, 0x02);
  FirstPairClass(s, kNames4)
      .Hex({0x06, 0x05, 0x00, 0x00, 0x00, 0x01})
      .Ascii("a")
      .Hex({0x06, 0x06, 0x00, 0x00, 0x00, 0x01})
      .Ascii("1")
      .Hex({0x01, 0xF9, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF})
      .Hex({0x09, 0x05, 0x00, 0x00, 0x00})  // the same key object again
      .Hex({0x06, 0x08, 0x00, 0x00, 0x00, 0x01})
      .Ascii("2")
      .Hex({0x0B});
  EXPECT_EQ(MustDecode(s.Take()), (StringEntries{{"a", "2"}}));
}

TEST(NrbfCodecTest, HashSizeIsAPrimeAtLeastTheCount) {
  const auto isPrime = [](std::int64_t n) {
    for (std::int64_t d = 2; d * d <= n; ++d) {
      if (n % d == 0) return false;
    }
    return n >= 2;
  };
  for (std::int32_t count : {1, 2, 3, 4, 8, 100, 500, 2000, 7199369, 7199370, 20000000}) {
    SCOPED_TRACE(count);
    const std::int32_t size = nrbf::DictionaryHashSize(count);
    EXPECT_GE(size, count);
    EXPECT_TRUE(isPrime(size));
  }
  EXPECT_EQ(nrbf::DictionaryHashSize(500), 521);  // the runtime's table, not just any prime
}

TEST(NrbfCodecTest, EveryTruncationIsAnError) {
  for (const Bytes& whole : {RuntimeTwoEntries(), RuntimeReferenceAndNull(), RuntimeEmptyThreeMembers()}) {
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      std::string error;
      EXPECT_FALSE(DecodeStringDictionary(prefix, &error).has_value()) << "prefix of " << length << " bytes";
      EXPECT_FALSE(error.empty());
    }
  }
}

Bytes HeaderThen(std::initializer_list<std::uint8_t> tail) {
  Stream s;
  return Header(s).Hex(tail).Take();
}

// A stream whose dictionary record is followed by `tail` in place of the member values.
Bytes DictionaryWithValues(std::initializer_list<std::uint8_t> tail) {
  Stream s;
  Header(s);
  DictionaryClass(s, kNames4, true).Hex(tail);
  return s.Take();
}

Bytes DeeplyNested(int depth) {
  Stream s;
  Header(s);
  for (int i = 0; i < depth; ++i) {
    // SystemClassWithMembersAndTypes "N" with one Object member whose value is the next record inline.
    const auto id = static_cast<std::uint32_t>(i + 1);
    s.Hex({0x04, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id >> 16),
           0x00, 0x01, 'N', 0x01, 0x00, 0x00, 0x00, 0x01, 'm', 0x02});
  }
  s.Hex({0x0A, 0x0B});
  return s.Take();
}

TEST(NrbfCodecTest, MalformedInputIsAnErrorNotACrash) {
  const Bytes valid = RuntimeTwoEntries();
  Bytes wrongRecordType = valid;
  wrongRecordType[17] = 0x04 + 0x30;  // the dictionary's record type
  Bytes wrongVersion = valid;
  wrongVersion[9] = 0x02;  // major version 2
  Bytes unknownRecord = RuntimeEmptyThreeMembers();
  unknownRecord[unknownRecord.size() - 1 - (5 + 2 + 146 + 4)] = 0x14;  // the comparer's record type

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a header", {0x01, 0x01, 0x00, 0x00, 0x00}},
      {"unknown record type", wrongRecordType},
      {"wrong format version", wrongVersion},
      {"unknown record after the root", unknownRecord},
      {"no message end",
       [&] {
         Bytes b = valid;
         b.back() = 0x0C;
         return b;
       }()},
      {"huge text length", HeaderThen({0x06, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 0x0B})},
      {"length prefix of six bytes",
       HeaderThen({0x06, 0x01, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x0B})},
      {"huge member count",
       HeaderThen({0x04, 0x01, 0x00, 0x00, 0x00, 0x01, 'D', 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 'a', 0x0B})},
      {"huge array length",
       DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00,
                             0x00, 0x10, 0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x0A, 0x0B})},
      // A short stream that declares two billion nulls must neither allocate them nor read them as pairs.
      {"huge null run",
       DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00, 0x10,
                             0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x0E, 0xFF, 0xFF, 0xFF, 0x7F, 0x0B})},
      {"negative array length",
       DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00,
                             0x00, 0x00, 0x10, 0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0B})},
      {"reference to a missing object", DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00,
                                                              0x09, 0x63, 0x00, 0x00, 0x00, 0x0B})},
      {"pairs that are a text", DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x06, 0x03,
                                                      0x00, 0x00, 0x00, 0x01, 'x', 0x0B})},
      {"repeated object id", DictionaryWithValues({0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x01, 'x',
                                                   0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B})},
      {"null key",
       [] {
         Stream s;
         Header(s);
         DictionaryClass(s, kNames4, true)
             .Hex({0x01, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00});
         PairArrayRecord(s, kNames4, 0x01);
         FirstPairClass(s, kNames4).Hex({0x0A, 0x0A, 0x0B});
         return s.Take();
       }()},
      {"root is another type", RuntimeEmptyThreeMembers(kSortedListNames)},
      {"nested ten thousand deep", DeeplyNested(10000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeStringDictionary(c.bytes, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(NrbfCodecTest, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  std::string error;
  // A short chain is well formed, so it fails only for not being a dictionary.
  EXPECT_FALSE(DecodeStringDictionary(DeeplyNested(20), &error).has_value());
  EXPECT_NE(error.find("not a string dictionary"), std::string::npos) << error;
  EXPECT_FALSE(DecodeStringDictionary(DeeplyNested(100000), &error).has_value());
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

// `pairs` pairs whose values all refer to one text of `textLength` bytes: small on disk, huge when decoded.
Bytes OneTextReferredToByManyPairs(std::uint32_t pairs, std::uint32_t textLength) {
  Stream s;
  Header(s);
  DictionaryClass(s, kNames4, true)
      .Hex({0x01, 0x00, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x00})
      .Hex({0x03, 0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00});
  ComparerRecord(s, kNames4);
  auto bytesOf = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  Bytes out = s.Take();
  auto append = [&](const std::vector<std::uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); };
  // BinaryArray id 3 of `pairs` pair structs.
  append({0x07, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
  append(bytesOf(pairs));
  Stream pairType;
  pairType.Hex({0x03, 0xE4, 0x01}).Ascii(kPair4);
  append(pairType.Take());
  Stream first;
  FirstPairClass(first, kNames4).Hex({0x06, 0x05, 0x00, 0x00, 0x00, 0x02}).Ascii("k0");
  append(first.Take());
  // The long value text, id 6, with its seven-bit length prefix.
  append({0x06, 0x06, 0x00, 0x00, 0x00});
  for (std::uint32_t length = textLength; length >= 0x80; length >>= 7)
    out.push_back(static_cast<std::uint8_t>((length & 0x7F) | 0x80));
  out.push_back(static_cast<std::uint8_t>([&] {
    std::uint32_t top = textLength;
    while (top >= 0x80) top >>= 7;
    return top;
  }()));
  out.insert(out.end(), textLength, 'x');
  for (std::uint32_t i = 1; i < pairs; ++i) {
    const std::uint32_t pairId = 0x1000 + 2 * i;
    append({0x01});
    append(bytesOf(static_cast<std::uint32_t>(-static_cast<std::int32_t>(pairId))));
    append({0xFC, 0xFF, 0xFF, 0xFF});  // metadata -4
    const std::string key = "k" + std::to_string(i);
    append({0x06});
    append(bytesOf(pairId + 1));
    out.push_back(static_cast<std::uint8_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    append({0x09, 0x06, 0x00, 0x00, 0x00});  // MemberReference to the long text
  }
  out.push_back(0x0B);
  return out;
}

TEST(NrbfCodecTest, MemoryStaysInProportionToTheBytesGiven) {
  // Honest repeats decode: a few pairs sharing one value text.
  const auto shared = DecodeStringDictionary(OneTextReferredToByManyPairs(20, 300), nullptr);
  ASSERT_TRUE(shared.has_value());
  ASSERT_EQ(shared->size(), 20u);
  EXPECT_EQ(shared->back().second, std::string(300, 'x'));

  // About 300 kB that would decode to 800 MB of texts.
  const Bytes crafted = OneTextReferredToByManyPairs(4000, 200 * 1024);
  ASSERT_LT(crafted.size(), 400u * 1024u);
  std::string error;
  EXPECT_FALSE(DecodeStringDictionary(crafted, &error).has_value());
  EXPECT_NE(error.find("more memory"), std::string::npos) << error;
}

TEST(NrbfCodecTest, RandomAndMutatedBytesNeverCrash) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    Bytes garbage(static_cast<std::size_t>(random() % 400));
    for (auto& b : garbage) b = static_cast<std::uint8_t>(byte(random));
    EXPECT_FALSE(DecodeStringDictionary(garbage, nullptr).has_value());
  }
  // Flipped bytes in a real stream reach deep into the reader; any outcome but a crash is acceptable, and
  // the sanitizer build checks that no read leaves the buffer.
  const Bytes valid = RuntimeReferenceAndNull();
  for (int round = 0; round < 5000; ++round) {
    Bytes mutated = valid;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) mutated[random() % mutated.size()] = static_cast<std::uint8_t>(byte(random));
    std::string error;
    const auto entries = DecodeStringDictionary(mutated, &error);
    EXPECT_TRUE(entries.has_value() || !error.empty());
  }
}

TEST(NrbfCodecTest, RoundTripsThroughTheFileHelpers) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("goalbound_nrbf_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.dat";
  const StringEntries entries = {{"MusicVolume", "7"}, {"Resolution", "1920x1080"}, {"Name", "J\u00f6rg"}};

  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, EncodeStringDictionary(entries), &error)) << error;
  const auto bytes = engine::ReadFileBytes(file, &error);
  ASSERT_TRUE(bytes.has_value()) << error;
  EXPECT_EQ(MustDecode(*bytes), entries);
  std::filesystem::remove_all(folder);
}

}  // namespace
