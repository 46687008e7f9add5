// SHA-256 by the system's own implementation, and its digests as hex.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sw::platform {

// A SHA-256 digest.
using Sha256Digest = std::array<unsigned char, 32>;

// SHA-256 of what is fed to it, computed by the system's own implementation (libcrypto on
// Linux, CNG on Windows).
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  // The digest of everything fed so far; the object is used up.
  Sha256Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest as 64 lower-case hex digits, and back (nothing for any other text).
std::string HexOf(const Sha256Digest& digest);
std::optional<Sha256Digest> DigestOfHex(std::string_view hex);

}  // namespace sw::platform
