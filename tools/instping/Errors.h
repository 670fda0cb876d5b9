// The failures instping reports. Each carries the kind name printed before
// its message, so the one line on standard output says what went wrong.
#pragma once

#include <stdexcept>
#include <string>

class EInstPingError : public std::runtime_error {
 public:
  EInstPingError(const char* kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  const char* Kind() const { return kind_; }

 private:
  const char* kind_;
};

// A settings file that exists but cannot be read.
class EFileError : public EInstPingError {
 public:
  explicit EFileError(const std::string& message) : EInstPingError("EFileError", message) {}
};

// The HTTP library could not be started.
class ESocketError : public EInstPingError {
 public:
  explicit ESocketError(const std::string& message) : EInstPingError("ESocketError", message) {}
};

// The data host could not be reached or the exchange broke off.
class ENetworkError : public EInstPingError {
 public:
  explicit ENetworkError(const std::string& message) : EInstPingError("ENetworkError", message) {}
};

// The data host answered with an error status.
class EHttpError : public EInstPingError {
 public:
  explicit EHttpError(const std::string& message) : EInstPingError("EHttpError", message) {}
};
