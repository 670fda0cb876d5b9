/*
 * Passes log messages to the one connected sink and provides two outputs, standard error and a
 * size-bounded file. Log and SetLogSink share one mutex, while a TRotatingLogFile has its own,
 * which AppendLine holds while it opens, rotates and writes.
 */
#include "common/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace common {
namespace {

// The mutex and the sink pointer are local statics, made on first use, so logging works even from
// the constructors of other global objects.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

ILogSink*& Sink() {
  static ILogSink* sink = nullptr;
  return sink;
}

const char* LevelWord(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return "";
}

}  // namespace

// Taking the lock waits for a Write in progress, so once this returns the former sink is no longer
// in use and may be destroyed.
void SetLogSink(ILogSink* sink) {
  std::lock_guard lock(LogMutex());
  Sink() = sink;
}

// The lock is not recursive: a sink must not call Log or SetLogSink from its Write.
void Log(LogLevel level, std::string_view category, std::string_view message) {
  std::lock_guard lock(LogMutex());
  if (ILogSink* sink = Sink()) sink->Write(level, category, message);
}

std::string LogSafe(std::string_view text, size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max));
  for (char c : text.substr(0, max)) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and would all become
    // '?'.
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

void TStderrLogSink::Write(LogLevel level, std::string_view, std::string_view message) {
  std::string line = program_ + ": " + LevelWord(level);
  line.append(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Two bytes are the least that hold one character and its line break.
TRotatingLogFile::TRotatingLogFile(std::filesystem::path path, uint64_t maxBytes, int files)
    : path_(std::move(path)),
      maxBytes_(maxBytes < 2 ? 2 : maxBytes),
      files_(files < 1 ? 1 : files) {}

TRotatingLogFile::~TRotatingLogFile() {
  if (file_) std::fclose(file_);
}

// Needs mutex_ held. An open file is kept; after a failure the next line tries again.
bool TRotatingLogFile::OpenLocked() {
  if (file_) return true;
  // The log names users and lotteries: it is the user's own, like his settings.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "a");
  // The stream takes over the descriptor only on success, so here it is closed by hand.
  if (!file_) {
    ::close(fd);
    return false;
  }
  // The file may hold lines from an earlier run, and they count towards the bound.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  size_ = ec ? 0 : size;
  return true;
}

// Leaves file_ null, so the caller must open again before writing.
void TRotatingLogFile::RotateLocked() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  std::error_code ec;
  auto numbered = [&](int i) {
    std::filesystem::path p = path_;
    p += "." + std::to_string(i);
    return p;
  };
  if (files_ == 1) {
    std::filesystem::remove(path_, ec);
  } else {
    std::filesystem::remove(numbered(files_ - 1), ec);
    // Runs from the oldest down, so no kept file is overwritten: with 3 files, .2 is removed, .1
    // becomes .2, then the current file becomes .1. Errors are ignored because numbered files may
    // not exist yet.
    for (int i = files_ - 2; i >= 1; --i) std::filesystem::rename(numbered(i), numbered(i + 1), ec);
    std::filesystem::rename(path_, numbered(1), ec);
  }
  size_ = 0;
}

void TRotatingLogFile::AppendLine(std::string_view line) {
  std::lock_guard lock(mutex_);
  // A line never outgrows one file, so the bound holds whatever is logged.
  if (line.size() + 1 > maxBytes_) line = line.substr(0, maxBytes_ - 1);
  if (!OpenLocked()) return;
  // With a bound of 100 and 90 bytes written, a line of 9 just fits and one of 10 rotates.
  if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
    RotateLocked();
    if (!OpenLocked()) return;
  }
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
  size_ += line.size() + 1;
}

}  // namespace common
