// Secret files: only a file private to its owner is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/PrivateFile.h"

namespace {

namespace fs = std::filesystem;

// Checks that a secret file is read only when group and others have no access to it, and that a
// refusal tells the user how to mend it. Each test writes its files with a chosen mode into a
// directory of its own, then calls ReadPrivateFile for the content and PrivateFileProblem for the
// permission message. The two must agree, except for a missing file, which only the read reports.
class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "private-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The mode is set with chmod after writing, since the mode of a newly created file depends on
  // the umask of whoever runs the tests.
  std::string Write(const std::string& name, mode_t mode) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "secret-bytes\n";
    ::chmod(path.c_str(), mode);
    return path;
  }

  fs::path dir_;
};

TEST_F(PrivateFileTest, OnlyAFileOfItsOwnerAloneIsRead) {
  struct Case {
    mode_t mode;
    bool read;
    const char* why;
  };
  const Case cases[] = {
      {0600, true, "the owner reads and writes"},
      {0400, true, "the owner only reads"},
      {0700, true, "the owner may even run it"},
      {0640, false, "the group reads"},
      {0644, false, "everybody reads (the default of a new file)"},
      {0666, false, "everybody writes"},
      {0620, false, "the group writes: it could change the key we sign with"},
      {0602, false, "others write"},
      {0604, false, "others read"},
  };
  for (const Case& c : cases) {
    const std::string path = Write("key", c.mode);
    // Declared afresh for each mode, so that content or a message from the round before cannot
    // satisfy a check.
    std::string bytes, error;
    EXPECT_EQ(common::ReadPrivateFile(path, bytes, error), c.read) << c.why;
    if (c.read) {
      EXPECT_EQ(bytes, "secret-bytes\n") << c.why;
      EXPECT_EQ(common::PrivateFileProblem(path), "") << c.why;
    } else {
      EXPECT_EQ(bytes, "") << c.why;
      // The message names the file and the command that mends it, and never
      // shows what the file holds.
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find("chmod 600 " + path), std::string::npos) << error;
      EXPECT_EQ(error.find("secret-bytes"), std::string::npos) << error;
      EXPECT_EQ(common::PrivateFileProblem(path), error) << c.why;
    }
    // The next round writes the same name. A file left with mode 0400 could not be opened for
    // writing by an ordinary user.
    fs::remove(path);
  }
}

TEST_F(PrivateFileTest, AdviceCanBePastedForAPathWithBlanks) {
  const std::string path = Write("my key's file", 0644);
  std::string bytes, error;
  EXPECT_FALSE(common::ReadPrivateFile(path, bytes, error));
  // Inside single quotes the shell has no escape, so the apostrophe is written as '\'': close the
  // quotes, add an escaped one, open them again.
  EXPECT_NE(error.find("chmod 600 '" + dir_.string() + "/my key'\\''s file'"), std::string::npos)
      << error;
}

TEST_F(PrivateFileTest, AMissingFileIsNoPermissionProblem) {
  const std::string path = (dir_ / "missing").string();
  // An empty answer means only that there is no permission to complain of, not that the file
  // exists. The read below still fails, with a message that names the path but does not advise
  // chmod.
  EXPECT_EQ(common::PrivateFileProblem(path), "");
  std::string bytes, error;
  EXPECT_FALSE(common::ReadPrivateFile(path, bytes, error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_EQ(error.find("chmod"), std::string::npos);
}

}  // namespace
