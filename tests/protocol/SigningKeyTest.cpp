/*
 * Checks how a signing key is deciphered from its stored form, read from a file and chosen among
 * several sources. One fixed pair of stored text and passphrase serves both the cipher test and
 * the source test. The source test adds environment variables step by step without removing the
 * earlier ones, so the order of its steps decides what each check shows.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "TestSupport.h"
#include "protocol/Codec.h"
#include "protocol/SigningKey.h"

namespace protocol {
namespace {

using testing::kTestKeyBytes;
using testing::TempDir;

// Computed independently: RC4 (checked against RFC 6229) under SHA-1 of the
// 26-character passphrase, then Base64.
constexpr char kStored[] = "743K/Ne92mSO8Od2qmsZ+rzAjcOha8c=";
constexpr char kPassphrase[] = "abcdefghijklmnopqrstuvwxyz";

TEST(StoredKey, DeciphersKnownVector) {
  EXPECT_EQ(DecipherStoredKey(kStored, kPassphrase), kTestKeyBytes);
  EXPECT_EQ(EncipherKeyForStorage(kTestKeyBytes, kPassphrase), kStored);
  // A wrong passphrase is not detected: deciphering returns other bytes instead of throwing.
  EXPECT_NE(DecipherStoredKey(kStored, "another passphrase"), kTestKeyBytes);
}

TEST(KeyFile, TrailingLineBreakIsIgnored) {
  TempDir dir;
  for (std::string tail : {"", "\n", "\r\n"}) {
    auto path = dir.Write("key", std::string(kTestKeyBytes) + tail);
    EXPECT_EQ(LoadSigningKeyFile(path).Bytes(), kTestKeyBytes) << tail.size();
  }
}

TEST(KeyFile, WrongLengthOrMissingFileIsRefusedWithoutQuotingTheKey) {
  TempDir dir;
  // The test key has 23 bytes. One line break is dropped, so two breaks leave 24 bytes, as does
  // the extra X; the short one has 13.
  const std::string cases[] = {
      dir.Write("short", "k3y-for-tests"),
      dir.Write("two-breaks", std::string(kTestKeyBytes) + "\n\n"),
      dir.Write("long", std::string(kTestKeyBytes) + "X"),
      (dir.Path() / "missing").string(),
  };
  for (const auto& path : cases) {
    try {
      LoadSigningKeyFile(path);
      ADD_FAILURE() << path;
    } catch (const ProtocolError& e) {
      // Each key written above starts with k3y, so finding that in the message would mean the key
      // had leaked into it.
      EXPECT_EQ(std::string(e.what()).find("k3y"), std::string::npos) << e.what();
    }
  }
}

// Environment variables are process-wide; this test sets and clears its own.
TEST(LoadSigningKey, ConfiguredFileThenEnvironment) {
  TempDir dir;
  auto file = dir.Write("key", std::string(kTestKeyBytes) + "\n");
  // Values inherited from the shell would otherwise hide the case of no source at all.
  for (auto* n : {"BETDESK_SIGNING_KEY_FILE", "BETDESK_SIGNING_KEY_STORED",
                  "BETDESK_SIGNING_KEY_PASSPHRASE", "BETDESK_SIGNING_KEY"})
    unsetenv(n);
  EXPECT_THROW(LoadSigningKey(), ProtocolError);

  setenv("BETDESK_SIGNING_KEY", "zzzzzzzzzzzzzzzzzzzzzzz", 1);
  EXPECT_EQ(LoadSigningKey().Bytes(), "zzzzzzzzzzzzzzzzzzzzzzz");
  setenv("BETDESK_SIGNING_KEY_STORED", kStored, 1);
  setenv("BETDESK_SIGNING_KEY_PASSPHRASE", kPassphrase, 1);
  // The plain variable is still set to the z key, so getting the test key shows that the stored
  // form wins.
  EXPECT_EQ(LoadSigningKey().Bytes(), kTestKeyBytes);
  EXPECT_EQ(LoadSigningKey(file).Bytes(), kTestKeyBytes);
  // A configured file that is missing throws, with no fallback to the variables still set.
  setenv("BETDESK_SIGNING_KEY_FILE", (dir.Path() / "missing").c_str(), 1);
  EXPECT_THROW(LoadSigningKey(), ProtocolError);
  for (auto* n : {"BETDESK_SIGNING_KEY_FILE", "BETDESK_SIGNING_KEY_STORED",
                  "BETDESK_SIGNING_KEY_PASSPHRASE", "BETDESK_SIGNING_KEY"})
    unsetenv(n);
}

}  // namespace
}  // namespace protocol
