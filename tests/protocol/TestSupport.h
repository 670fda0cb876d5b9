// Helpers shared by the protocol tests: a test key and a private temp folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "protocol/SigningKey.h"

namespace protocol::testing {

inline const char* kTestKeyBytes = "k3y-for-tests-only-0123";

inline SigningKey TestKey() { return SigningKey(kTestKeyBytes); }

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "protocol-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    // Key files must be private to be read at all.
    std::filesystem::permissions(
        p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return p.string();
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace protocol::testing
