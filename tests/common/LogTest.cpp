// The core's log: the sink, one-line texts and the rotating file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/Log.h"

namespace {

namespace fs = std::filesystem;

// Tests the log from three sides: the rotating file, the cleaning of text from outside, and the
// sink that messages are sent to. The file tests get a directory each, removed afterwards, and let
// the log object go out of scope before they read what it wrote. LogSafe is checked on strings
// alone. The sink is shared by the whole process, so its test has to connect and disconnect it in
// order.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "log-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(LogFileTest, RotationKeepsTheBoundAndTheNewestLines) {
  const fs::path path = dir_ / "betdesk.log";
  {
    common::TRotatingLogFile log(path, 100, 3);
    for (int i = 0; i < 1000; ++i) log.AppendLine("line " + std::to_string(i) + " of the log");
  }
  // Three files at most, none over the bound, every line whole.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 3u);
  EXPECT_FALSE(fs::exists(dir_ / "betdesk.log.3"));
  for (const fs::path& f : files) {
    EXPECT_LE(fs::file_size(f), 100u) << f;
    const std::string text = Read(f);
    ASSERT_FALSE(text.empty()) << f;
    EXPECT_EQ(text.back(), '\n') << f;
    EXPECT_EQ(text.rfind("line ", 0), 0u) << f;
  }
  // The newest line is in the file itself, the older ones behind it in order.
  const std::string current = Read(path);
  EXPECT_NE(current.find("line 999 of the log\n"), std::string::npos);
  const std::string older = Read(dir_ / "betdesk.log.1");
  // Skips the five characters of "line " and reads the number of each file's first line; stoi
  // stops at the blank after it.
  EXPECT_LT(std::stoi(older.substr(5)), std::stoi(current.substr(5)));
  EXPECT_LT(std::stoi(Read(dir_ / "betdesk.log.2").substr(5)), std::stoi(older.substr(5)));
}

TEST_F(LogFileTest, GoesOnFromAnExistingFileAndStaysPrivate) {
  const fs::path path = dir_ / "client.log";
  { common::TRotatingLogFile(path, 40, 2).AppendLine("first run: 25 bytes long"); }
  {
    // The size already on disk has to count towards the bound. Were it taken as 0, "third" would
    // still fit and nothing would rotate.
    common::TRotatingLogFile log(path, 40, 2);
    log.AppendLine("second run");  // 25 + 11 bytes fit
    log.AppendLine("third");       // would pass 40: the file rotates
  }
  EXPECT_EQ(Read(dir_ / "client.log.1"), "first run: 25 bytes long\nsecond run\n");
  EXPECT_EQ(Read(path), "third\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask leaves only the permission bits. The file examined is the one created by the
  // rotation, so the private mode must be set there too.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogFileTest, ALineLongerThanTheBoundIsCut) {
  const fs::path path = dir_ / "x.log";
  {
    common::TRotatingLogFile log(path, 16, 2);
    // The line break is part of the bound of 16, which leaves 15 characters of text.
    log.AppendLine(std::string(100, 'x'));
  }
  EXPECT_EQ(Read(path), std::string(15, 'x') + "\n");
}

TEST(LogSafe, ControlCharactersCannotForgeALine) {
  struct Case {
    std::string in;
    std::string out;
    const char* why;
  };
  // Each control character becomes one "?", and the printable rest stays: of the escape sequence
  // only its first byte is replaced, so "[2J" remains. Text is cut to 80 characters.
  const Case cases[] = {
      {"8019", "8019", "a command code passes"},
      {"8019\nrequest 8101 from 1.2.3.4: 0000", "8019?request 8101 from 1.2.3.4: 0000",
       "a line break would start a false entry"},
      {"a\rb\x1b[2Jc", "a?b?[2Jc", "carriage return and terminal escapes"},
      {std::string(200, '9'), std::string(80, '9'), "cut at the bound"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::LogSafe(c.in), c.out) << c.why;
}

struct Capture : common::ILogSink {
  std::vector<std::string> lines;
  void Write(common::LogLevel, std::string_view category, std::string_view message) override {
    // The views are copied into strings because they need not stay valid after the call.
    lines.push_back(std::string(category) + "|" + std::string(message));
  }
};

TEST(LogSink, MessagesGoToTheConnectedSinkOnly) {
  common::Log(common::LogLevel::Info, "test", "nobody hears this");
  Capture capture;
  common::SetLogSink(&capture);
  common::Log(common::LogLevel::Warning, "test", "heard");
  // Disconnected while capture still exists; otherwise the log would keep a pointer to a destroyed
  // object.
  common::SetLogSink(nullptr);
  common::Log(common::LogLevel::Info, "test", "nor this");
  EXPECT_EQ(capture.lines, std::vector<std::string>{"test|heard"});
}

}  // namespace
