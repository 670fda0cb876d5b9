// The HTTP face of the service: the signed command address, the verification
// picture and the plain web pages, all on one listener.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "service/Service.h"

namespace httplib {
class Server;
}

namespace betsvc {

// The request log: one line per command, with who asked, the command code,
// the answer's error code and the time taken. A line never holds a password,
// a key or a body; the texts from outside are made fit for one line.
std::string RequestLogLine(std::string_view remote, std::string_view sid, std::string_view outcome,
                           std::chrono::microseconds took);
// The "errcode" of an answer document, "-" when it has none.
std::string AnswerErrCode(std::string_view answer);

// What the command address makes of one posted form.
struct CommandReply {
  std::string reply;          // the signed outer reply
  bool verified = false;      // false: the form was refused as a whole
  std::string sid;            // the request's command code, when verified
  std::string answerErrCode;  // the answer's errcode for the request log, when verified
  std::string refusal;        // why the form was refused (never quotes the key)
};
// Verifies a posted command form, has the service answer the request and signs
// the answer; a form that does not verify gets the signed refusal and nothing
// in it is acted on. `session` is the caller's cookie session ("" when none).
CommandReply AnswerCommandForm(Service& service, std::string_view formBody,
                               const std::string& session);

// Settings of the HTTP face (the command line fills them).
struct ServerSettings {
  // A signed command's request body longer than this is not kept: the sender
  // gets a signed refusal whose errdesc names the cap.
  size_t maxRequestBytes = size_t{16} << 20;
};

class Server {
 public:
  explicit Server(Service& service, ServerSettings settings = {});
  ~Server();

  // Binds host:port (port 0 picks a free one) and returns the bound port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); also moves chases forward every few seconds.
  void Run();
  void Stop();
  // Bind, then serve on a background thread (tests).
  int Start(const std::string& host = "127.0.0.1");

 private:
  void Routes();
  Service& service_;
  ServerSettings settings_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_, ticker_;
  std::atomic<bool> running_{false};
};

}  // namespace betsvc
