// SHA-256 from OpenSSL's libcrypto.

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <mutex>
#include <stdexcept>

#include "platform/Sha256.h"

namespace sw::platform {

struct Sha256::State {
  struct Free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> context{EVP_MD_CTX_new()};
};

Sha256::Sha256() {
  // The system's OpenSSL configuration is for its servers; a hash needs none of it, and
  // reading it would cost the program a megabyte and could only make the hash fail.
  static std::once_flag once;
  std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); });
  state_ = std::make_unique<State>();
  if (!state_->context || EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 steht nicht zur Verfügung");
  }
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  if (size != 0 && EVP_DigestUpdate(state_->context.get(), data, size) != 1) {
    throw std::runtime_error("SHA-256 konnte nicht berechnet werden");
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(state_->context.get(), digest.data(), &length) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 konnte nicht berechnet werden");
  }
  return digest;
}

}  // namespace sw::platform
