// A small read-only reader of the client's sectioned name=value settings files
// (GBK text). It reads exactly as the installer's files have always been read:
// the section header is found in upper case, the key in exact case at the start
// of a line, and the value is taken as written.
#pragma once

#include <string>
#include <vector>

class TExtIniFile {
 public:
  // Loads the file's lines when the file exists; a file that exists but cannot
  // be read throws EFileError.
  explicit TExtIniFile(std::string fileName);

  // The value of key in section, or defaultValue when either is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;

  const std::string& FileName() const { return fileName_; }
  bool Loaded() const { return loaded_; }

 private:
  std::string fileName_;
  std::vector<std::string> lines_;
  bool loaded_ = false;
};
