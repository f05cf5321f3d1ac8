// Our settings file writer and reader as a command, for the check against the runtime the format comes from.
//   settings_file_tool encode MANIFEST OUT   writes the entries of MANIFEST as a settings file
//   settings_file_tool decode FILE           prints the entries of FILE as a manifest
// A manifest has one entry per line: the key's UTF-8 bytes in hex, a tab, the value's bytes in hex.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/nrbf_codec.h"
#include "platform/file_system.h"

namespace {

std::string Hex(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "encode" && argc == 4) {
    std::ifstream in(argv[2]);
    nrbf::StringEntries entries;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      const auto tab = line.find('\t');
      std::string key, value;
      if (tab == std::string::npos || !Unhex(line.substr(0, tab), key) || !Unhex(line.substr(tab + 1), value)) {
        std::cerr << "bad manifest line: " << line << "\n";
        return 2;
      }
      entries.emplace_back(key, value);
    }
    std::string error;
    if (!engine::WriteFileAtomically(argv[3], nrbf::EncodeStringDictionary(entries), &error)) {
      std::cerr << error << "\n";
      return 1;
    }
    return 0;
  }
  if (mode == "decode" && argc == 3) {
    std::string error;
    const auto bytes = engine::ReadFileBytes(argv[2], &error);
    if (!bytes) {
      std::cerr << error << "\n";
      return 1;
    }
    const auto entries = nrbf::DecodeStringDictionary(*bytes, &error);
    if (!entries) {
      std::cerr << argv[2] << ": " << error << "\n";
      return 1;
    }
    for (const auto& [key, value] : *entries) std::cout << Hex(key) << '\t' << Hex(value) << '\n';
    return 0;
  }
  std::cerr << "usage: settings_file_tool encode MANIFEST OUT | decode FILE\n";
  return 2;
}
