// What every system's SHA-256 shares: hex digests written and read back.
#include "platform/Sha256.h"

namespace sw::platform {

// Turns a digest into hex, the high half of each byte first, and reads such text back. HexOf
// writes lower case and DigestOfHex accepts nothing else, so each digest has exactly one text
// form.
std::string HexOf(const Sha256Digest& digest) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const unsigned char byte : digest) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0f];
  }
  return hex;
}

std::optional<Sha256Digest> DigestOfHex(std::string_view hex) {
  Sha256Digest digest{};
  // Checked first, so the loop below can index both digits of each byte.
  if (hex.size() != digest.size() * 2) {
    return std::nullopt;
  }
  const auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    return -1;
  };
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = value(hex[2 * i]);
    const int low = value(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // "a7" gives 10 * 16 + 7 = 167.
    digest[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return digest;
}

}  // namespace sw::platform
