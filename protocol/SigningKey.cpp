/*
 * Obtains the key that signs requests, from a configured file or the environment, and converts it
 * to and from its enciphered storage form. Each source ends in the SigningKey constructor, which
 * enforces the length, and the destructor wipes the bytes. The storage form is RC4 under a
 * passphrase, then Base64.
 */
#include "protocol/SigningKey.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <mutex>

#include "common/PrivateFile.h"
#include "protocol/Codec.h"

namespace protocol {
namespace {

// RC4 lives in OpenSSL's legacy provider; load it (and keep the default one) once.
void EnsureLegacyProvider() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading any provider explicitly stops OpenSSL from loading the default one by itself, so it
    // has to be named as well.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
  });
}

// The RC4 key is the 20-byte SHA-1 of the passphrase. RC4 is its own inverse, so this one function
// both enciphers and deciphers.
std::string Rc4(std::string_view data, std::string_view passphrase) {
  EnsureLegacyProvider();
  unsigned char key[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(passphrase.data()), passphrase.size(), key);
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
  if (!cipher) throw ProtocolError("RC4 is not available (OpenSSL legacy provider missing)");
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(data.size() + 16, '\0');
  int len1 = 0;
  int len2 = 0;
  // The cipher is set first without a key, because the key length must be raised from RC4's
  // default 16 bytes to 20 before the key is read.
  bool ok =
      ctx && EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, 1, nullptr) == 1 &&
      EVP_CIPHER_CTX_set_key_length(ctx, SHA_DIGEST_LENGTH) == 1 &&
      EVP_CipherInit_ex2(ctx, nullptr, key, nullptr, 1, nullptr) == 1 &&
      EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len1,
                       reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) == 1 &&
      EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) == 1;
  // Released and wiped before ok is tested, so a failed cipher call cleans up too.
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  OPENSSL_cleanse(key, sizeof key);
  if (!ok) throw ProtocolError("RC4 failed");
  out.resize(static_cast<size_t>(len1 + len2));
  return out;
}

// A variable set to an empty text counts as not set.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

}  // namespace

SigningKey::SigningKey(std::string bytes) : bytes_(std::move(bytes)) {
  if (bytes_.size() != kLength) {
    size_t n = bytes_.size();
    // A throwing constructor never runs the destructor, so the rejected bytes are wiped here.
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
    throw ProtocolError("the signing key must be " + std::to_string(kLength) + " bytes, not " +
                        std::to_string(n));
  }
}

SigningKey::~SigningKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

SigningKey LoadSigningKeyFile(const std::string& path) {
  // Another user who can read the key can sign as us; one who can write it can
  // make us sign with his. Such a file is refused, as ssh refuses its keys.
  std::string bytes, error;
  if (!common::ReadPrivateFile(path, bytes, error)) throw ProtocolError("signing key: " + error);
  // Removes one line ending at most, "\n" or "\r\n": "abc\r\n" gives "abc", but "abc\n\n" keeps a
  // newline, which then counts towards the key length.
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  }
  return SigningKey(std::move(bytes));
}

// RC4 has no check of its own: a wrong passphrase gives other bytes of the same length, not an
// error.
std::string DecipherStoredKey(std::string_view storedBase64, std::string_view passphrase) {
  return Rc4(Base64Decode(storedBase64), passphrase);
}

std::string EncipherKeyForStorage(std::string_view keyBytes, std::string_view passphrase) {
  return Base64Encode(Rc4(keyBytes, passphrase));
}

// The first source present decides; if it fails, the exception goes out and later sources are not
// tried.
SigningKey LoadSigningKey(const std::string& configuredKeyFile) {
  if (!configuredKeyFile.empty()) return LoadSigningKeyFile(configuredKeyFile);
  if (const char* file = Env("BETDESK_SIGNING_KEY_FILE")) return LoadSigningKeyFile(file);
  const char* stored = Env("BETDESK_SIGNING_KEY_STORED");
  const char* pass = Env("BETDESK_SIGNING_KEY_PASSPHRASE");
  // Needs both variables; with only one set, the search moves on to the plain key.
  if (stored && pass) return SigningKey(DecipherStoredKey(stored, pass));
  if (const char* key = Env("BETDESK_SIGNING_KEY")) return SigningKey(key);
  throw ProtocolError(
      "no signing key: set a key file or BETDESK_SIGNING_KEY_FILE / BETDESK_SIGNING_KEY");
}

}  // namespace protocol
