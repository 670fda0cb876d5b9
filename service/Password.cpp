/*
 * Makes random bytes, hex text and SHA-256 digests, and hashes and checks passwords. HashPassword
 * draws a fresh 16-byte salt and derives 32 bytes from it; CheckPassword repeats that derivation
 * with the stored salt and count.
 */
#include "service/Password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace betsvc {

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    throw std::runtime_error("no random bytes");
  }
  return out;
}

std::string HexOf(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up from giving a negative index; 0xa7 becomes "a7".
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string Sha256(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(md), n);
}

namespace {
std::string Derive(std::string_view password, std::string_view salt, int iterations) {
  std::string out(32, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), 32,
                        reinterpret_cast<unsigned char*>(out.data())) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}
}  // namespace

PasswordHash HashPassword(std::string_view password, int iterations) {
  PasswordHash h;
  h.salt = RandomBytes(16);
  // Kept with the hash so that a later change of the default count leaves older hashes checkable.
  h.iterations = iterations;
  h.hash = Derive(password, h.salt, iterations);
  return h;
}

bool CheckPassword(std::string_view password, const PasswordHash& stored) {
  // The size test also keeps the 32-byte comparison below inside the stored string.
  if (stored.iterations <= 0 || stored.hash.size() != 32) return false;
  std::string got = Derive(password, stored.salt, stored.iterations);
  // Takes the same time wherever the first difference lies.
  return CRYPTO_memcmp(got.data(), stored.hash.data(), 32) == 0;
}

}  // namespace betsvc
