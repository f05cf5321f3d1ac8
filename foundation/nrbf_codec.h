#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

/// The settings file is a .NET BinaryFormatter stream (MS-NRBF) of a Dictionary<string, string>, so that
/// files written by the original runtime still load and files we write can be read back by it.
/// Standard library only; the caller does the file I/O.
namespace nrbf {

/// Key/value pairs in file order. Keys are unique after decoding.
using StringEntries = std::vector<std::pair<std::string, std::string>>;

/// Writes the bytes BinaryFormatter writes for a Dictionary<string, string> holding `entries` in the given
/// order. Texts are taken as UTF-8. A repeated key keeps the position of its first occurrence and the
/// value of its last, because the runtime's reader rejects a dictionary stream with duplicate keys.
///
/// With entries: the four-member form (Version, Comparer, HashSize, KeyValuePairs) with HashSize the
/// runtime's next prime at or above the count, so the runtime's reader rebuilds the pairs.
/// Without entries: the three-member form (no KeyValuePairs, HashSize 0), which is exactly what the runtime
/// writes for a dictionary that never held an entry, i.e. a store after a reset or on first run.
std::vector<std::uint8_t> EncodeStringDictionary(const StringEntries& entries);

/// Reads a Dictionary<string, string> stream. Accepts what the runtime writes: the three-member empty form,
/// member references to strings written earlier, struct records with negative ids, null values (read as an
/// empty text), any library version texts and top-level records in any order. The bytes are untrusted:
/// anything malformed, truncated or of another type gives nullopt and, when `error` is set, a reason.
/// A repeated key keeps its first position and its last value.
std::optional<StringEntries> DecodeStringDictionary(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

/// The runtime's hash table size for `count` entries: the smallest prime of its prime table at or above
/// `count` (at least 3), computed beyond the table's end.
std::int32_t DictionaryHashSize(std::int32_t count);

}  // namespace nrbf
