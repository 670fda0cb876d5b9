#include "TExtIniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "Errors.h"

namespace {

std::string ReadWholeFile(const std::string& fileName) {
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileError("cannot open " + fileName + ": " + std::strerror(errno));
  std::string bytes;
  char buffer[8192];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      throw EFileError("cannot read " + fileName + ": " + std::strerror(error));
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

// Lines end in CR LF, LF or CR, as in the text files of the client's platform.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// ASCII upper case over GBK text: the second byte of a two-byte character can
// be a lower-case letter's byte and must stay as it is.
std::string UpperGbk(const std::string& text) {
  std::string upper = text;
  for (size_t i = 0; i < upper.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(upper[i]);
    if (c >= 0x81 && c <= 0xFE) {
      ++i;  // a lead byte: its trail byte is part of the same character
    } else if (c >= 'a' && c <= 'z') {
      upper[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace

TExtIniFile::TExtIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName_, ec)) return;
  lines_ = SplitLines(ReadWholeFile(fileName_));
  loaded_ = true;
}

std::string TExtIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const std::string header = UpperGbk("[" + section + "]");
  size_t i = 0;
  while (i < lines_.size() && UpperGbk(lines_[i]) != header) ++i;
  if (i == lines_.size()) return defaultValue;
  const std::string prefix = key + "=";
  for (++i; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (line.empty() || line.front() == '[') break;
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  }
  return defaultValue;
}
