/*
 * Checks that a file is closed to group and others, and reads it only then. PrivateFileProblem
 * checks by path alone, while ReadPrivateFile repeats the test on the descriptor it reads from;
 * both share the same test and refusal text.
 */
#include "common/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace common {
namespace {

// The path as a shell word, so that the advice can be pasted as it stands.
std::string ShellWord(const std::string& path) {
  const char* plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./+-,:@%=";
  // An empty path is quoted too, since it would otherwise vanish from the command.
  if (!path.empty() && path.find_first_not_of(plain) == std::string::npos) return path;
  std::string out = "'";
  for (char c : path) {
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string Refusal(const std::string& path, mode_t mode) {
  // The mask leaves at most four octal digits, which fit with the terminator.
  char octal[8];
  std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
  return path + " can be read or written by other users (permissions " + octal +
         "); it holds a secret and must be private: chmod 600 " + ShellWord(path);
}

// Any group or other bit counts, execute included: 0600 passes, 0640 does not.
bool IsOpenToOthers(mode_t mode) { return (mode & (S_IRWXG | S_IRWXO)) != 0; }

}  // namespace

std::string PrivateFileProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return IsOpenToOthers(st.st_mode) ? Refusal(path, st.st_mode) : std::string();
}

bool ReadPrivateFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The message is built before any close, which could change errno.
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Checked on the open file: the file read is the file checked.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (IsOpenToOthers(st.st_mode)) {
    error = Refusal(path, st.st_mode);
    ::close(fd);
    return false;
  }
  char buf[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came, so it is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      // Drops the part already read, so a failure leaves no piece of the secret with the caller.
      bytes.clear();
      return false;
    }
    // Zero is the end of the file; an empty private file succeeds with empty bytes.
    if (got == 0) break;
    bytes.append(buf, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace common
