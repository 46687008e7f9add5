// SHA-256 from Windows' own cryptography (CNG, bcrypt.dll).

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <stdexcept>

#include "platform/Sha256.h"

namespace sw::platform {
namespace {

bool Succeeded(NTSTATUS status) {
  // Error codes have the top bit set and so are negative; success and informational codes are not.
  return status >= 0;
}

}  // namespace

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  ~State() {
    // The hash goes before the provider it was created from.
    if (hash != nullptr) {
      ::BCryptDestroyHash(hash);
    }
    if (algorithm != nullptr) {
      ::BCryptCloseAlgorithmProvider(algorithm, 0);
    }
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  if (!Succeeded(
          ::BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
      !Succeeded(::BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0))) {
    // state_ is complete by now, so its destructor closes a provider that was opened before the
    // hash failed.
    throw std::runtime_error("SHA-256 steht nicht zur Verfügung");
  }
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
  while (size > 0) {
    // ULONG has 32 bits, so a larger size is fed in pieces of at most 1 GiB: 2.5 GiB goes as 1, 1
    // and 0.5.
    const ULONG piece = size > 0x40000000U ? 0x40000000U : static_cast<ULONG>(size);
    if (!Succeeded(::BCryptHashData(state_->hash, bytes, piece, 0))) {
      throw std::runtime_error("SHA-256 konnte nicht berechnet werden");
    }
    bytes += piece;
    size -= piece;
  }
}

// Ends the use of this object: the hash was created without the reusable flag, so it takes no more
// data afterwards.
Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  if (!Succeeded(::BCryptFinishHash(state_->hash, digest.data(), digest.size(), 0))) {
    throw std::runtime_error("SHA-256 konnte nicht berechnet werden");
  }
  return digest;
}

}  // namespace sw::platform
