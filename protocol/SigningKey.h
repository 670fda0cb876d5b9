// The signing key shared with the service. It is a setting: read from a key
// file or the environment, never built in, never logged or shown. The class
// has no output operator on purpose, and no error message quotes its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

class SigningKey {
 public:
  static constexpr size_t kLength = 23;

  SigningKey() = default;
  // Refuses a key that is not kLength bytes (a wrong file would otherwise
  // produce digests the service silently rejects).
  explicit SigningKey(std::string bytes);
  ~SigningKey();
  SigningKey(const SigningKey&) = default;
  SigningKey& operator=(const SigningKey&) = default;

  bool Empty() const { return bytes_.empty(); }
  // The raw bytes, for digest computation only.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads a key file: the key's bytes, one trailing line break (LF or CR LF) ignored.
// A key file that other users can read or write is refused: the error names
// the file and the chmod that makes it private.
SigningKey LoadSigningKeyFile(const std::string& path);

// Base64 of the RC4 encipherment under the SHA-1 digest of the passphrase: the
// form in which a key may be kept at rest. Returns the plain key bytes.
std::string DecipherStoredKey(std::string_view storedBase64, std::string_view passphrase);
// The inverse, for preparing a stored key.
std::string EncipherKeyForStorage(std::string_view keyBytes, std::string_view passphrase);

// Where the key comes from, in this order:
//   1. the key file given (a configuration value), when not empty;
//   2. the file named by BETDESK_SIGNING_KEY_FILE;
//   3. BETDESK_SIGNING_KEY_STORED (enciphered form) with BETDESK_SIGNING_KEY_PASSPHRASE;
//   4. BETDESK_SIGNING_KEY (the key itself).
// Throws ProtocolError when none is set or the key is malformed.
SigningKey LoadSigningKey(const std::string& configuredKeyFile = {});

}  // namespace protocol
