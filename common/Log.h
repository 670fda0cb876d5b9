// One log for the whole program. The layers without Qt report through a sink
// that the program connects: the client forwards into its Qt log (and so into
// its rotating log file), betsvc writes to standard error. Nothing is written
// while no sink is connected. No caller ever passes a password, a key or a
// whole request body: log the command code, the outcome and the time taken.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace common {

enum class LogLevel { Info, Warning, Error };

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  // Called under the log's lock, so lines from several threads never mix.
  virtual void Write(LogLevel level, std::string_view category, std::string_view message) = 0;
};

// Connects the sink (not owned; nullptr disconnects). The sink must outlive
// its connection.
void SetLogSink(ILogSink* sink);
void Log(LogLevel level, std::string_view category, std::string_view message);

// A text that came from outside (a command code, an address, an error text)
// made fit for one log line: control characters become '?' so that nobody can
// forge a line, and the text is cut at max bytes.
std::string LogSafe(std::string_view text, size_t max = 80);

// "betsvc: message" lines on standard error, one write each.
class TStderrLogSink : public ILogSink {
 public:
  explicit TStderrLogSink(std::string program) : program_(std::move(program)) {}
  void Write(LogLevel level, std::string_view category, std::string_view message) override;

 private:
  std::string program_;
};

// A log file that never grows past a bound: when the next line would take the
// file over maxBytes it becomes FILE.1 (FILE.1 becomes FILE.2 …, the oldest
// goes), so at most `files` files of at most maxBytes each exist. The files
// are created readable by the user only. Safe to use from several threads.
class TRotatingLogFile {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 1 << 20;
  static constexpr int kDefaultFiles = 3;

  explicit TRotatingLogFile(std::filesystem::path path, uint64_t maxBytes = kDefaultMaxBytes,
                            int files = kDefaultFiles);
  ~TRotatingLogFile();
  TRotatingLogFile(const TRotatingLogFile&) = delete;
  TRotatingLogFile& operator=(const TRotatingLogFile&) = delete;

  // Appends the text and a line break; a line longer than the bound is cut.
  void AppendLine(std::string_view line);
  const std::filesystem::path& Path() const { return path_; }

 private:
  bool OpenLocked();
  void RotateLocked();

  std::filesystem::path path_;
  uint64_t maxBytes_;
  int files_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace common
