// The settings file reader on arbitrary bytes: it must never crash, read out of bounds or allocate beyond
// its budget, and whatever it accepts must survive our writer and reader unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/nrbf_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = nrbf::DecodeStringDictionary(std::span<const std::uint8_t>(data, size));
  if (!entries) return 0;
  const auto again = nrbf::DecodeStringDictionary(nrbf::EncodeStringDictionary(*entries));
  if (!again || *again != *entries) std::abort();  // the writer and the reader disagree
  return 0;
}
