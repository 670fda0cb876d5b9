// Salted password hashes (PBKDF2-HMAC-SHA256); plain passwords are never stored.
#pragma once

#include <string>
#include <string_view>

namespace betsvc {

struct PasswordHash {
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes
  int iterations = 0;
};

// Iterations of a stored password's hash.
inline constexpr int kPasswordIterations = 10000;
PasswordHash HashPassword(std::string_view password, int iterations = kPasswordIterations);
bool CheckPassword(std::string_view password, const PasswordHash& stored);
std::string RandomBytes(size_t n);
std::string HexOf(std::string_view bytes);
std::string Sha256(std::string_view bytes);

}  // namespace betsvc
