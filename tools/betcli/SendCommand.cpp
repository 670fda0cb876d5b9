// betcli send: one signed command to a service, answer printed line by line.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "protocol/Codec.h"
#include "protocol/Routes.h"
#include "protocol/SigningKey.h"
#include "protocol/TdgPool.h"
#include "protocol/TdgXml.h"

namespace {

constexpr char kUsage[] =
    "usage: betcli send --url URL --key-file FILE [--route pooled|plain|verified]\n"
    "                   [--deadline SECONDS] CODE BODY\n";

// A positive number of seconds (fractions allowed), nullopt otherwise.
std::optional<double> ParseSeconds(const std::string& text) {
  // std::stod throws on text that is no number and on one out of range; both become nullopt below.
  try {
    size_t used = 0;
    double v = std::stod(text, &used);
    // The used count refuses trailing text: "1.5s" stops at 3 of 4 characters. Writing !(v > 0)
    // also refuses NaN, which compares false with everything. The cap of one year, 31,536,000
    // seconds, shuts out infinity and keeps the later conversion to milliseconds well inside
    // int64_t.
    if (used != text.size() || !(v > 0) || v > 86400.0 * 365) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// The transport settings of the options: the deadline when one was given.
protocol::HttpTimeouts TimeoutsOf(const SendOptions& o) {
  protocol::HttpTimeouts t;
  // Adding 0.5 rounds to the nearest millisecond, as the cast cuts the fraction off: 2.0006
  // seconds gives 2001.1 and so 2001. With 0 the deadline that HttpTimeouts starts with stays.
  if (o.deadlineSeconds > 0)
    t.deadline = std::chrono::milliseconds(static_cast<int64_t>(o.deadlineSeconds * 1000 + 0.5));
  return t;
}

// The order is fixed for whoever reads the output: success as 1 or 0, outer errcode, inner
// errcode, its description, then the answer. An empty field still takes its line, so the later
// ones keep their places.
void Print(const protocol::ServerReply& r) {
  std::cout << (r.success ? "1" : "0") << '\n'
            << r.outerErrCode << '\n'
            << r.errCode << '\n'
            << r.errDesc << '\n'
            << r.answerXml << '\n';
}

// The outer reply's errcode, read without checking anything else.
std::string OuterErrCode(const std::string& rawReply) {
  protocol::TdgXml outer;
  outer.LoadXml(rawReply);
  return outer.GetErrCode();
}

// Fills the inner fields for the plain and verified routes. When the answer does not load as XML,
// the code and description stay as they were and the text is still passed on for printing.
void FillFromAnswer(protocol::ServerReply& r, const std::string& answer) {
  protocol::TdgRespXml doc;
  doc.LoadXml(answer);
  if (doc.Loaded()) {
    r.errCode = doc.GetErrCode();
    r.errDesc = doc.GetErrDesc();
  }
  r.answerXml = answer;
}

}  // namespace

// The parser writes into o during the parse, so o has to outlive app's parsing.
void AddSendOptions(CLI::App& app, SendOptions& o) {
  CLI::App* sub = app.add_subcommand(
      "send", "send one signed command to a service and print the answer's five lines");
  sub->set_help_flag("--help", "print this command's help and exit");
  sub->add_option("--url", o.url, "the service's form-post address")->required()->type_name("URL");
  sub->add_option("--key-file", o.keyFile, "the signing key file (readable by its owner only)")
      ->required()
      ->type_name("FILE");
  // The checks' own descriptions are left out: the help line says it in words.
  sub->add_option("--route", o.route, "the route: pooled (default), plain or verified")
      ->check(CLI::IsMember({"pooled", "plain", "verified"}).description(""))
      ->type_name("ROUTE");
  // The check sees the text before it is converted; an empty string from it means accepted. It
  // refuses an explicit 0, while an omitted option leaves the field's own 0, which stands for the
  // default.
  sub->add_option("--deadline", o.deadlineSeconds,
                  "end the whole exchange after this many seconds, fractions allowed, however "
                  "slowly the reply comes (default 120)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return ParseSeconds(text) ? std::string()
                                      : "a positive number of seconds, not \"" + text + "\"";
          },
          ""))
      ->type_name("SECONDS");
  sub->add_option("CODE", o.code, "the four-digit command code")->required();
  sub->add_option("BODY", o.body, "the command's body elements")->required();
}

int BetcliSend(const std::vector<std::string>& args) {
  CLI::App app("betcli", "betcli");
  SendOptions o;
  AddSendOptions(app, o);
  // The subcommand's name goes in front because the options belong to "send" and not to the app
  // itself.
  std::vector<std::string> words = {"send"};
  words.insert(words.end(), args.begin(), args.end());
  // CLI11 takes the words last first.
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, with exit code 0; app.exit prints the help
    // and returns that code.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "betcli send: " << e.what() << "; betcli send --help\n";
    return 2;
  }
  return RunSend(o);
}

int RunSend(const SendOptions& o) {
  const std::string& url = o.url;
  const std::string& route = o.route;
  const std::string& code = o.code;
  const std::string& body = o.body;
  // Repeats the parser's checks because the options can also be filled in directly by a caller.
  // Writing !(x >= 0) refuses NaN as well as negative numbers. This comes before the key file is
  // opened.
  if (url.empty() || o.keyFile.empty() || !(o.deadlineSeconds >= 0) ||
      (route != "pooled" && route != "plain" && route != "verified")) {
    std::cerr << kUsage;
    return 2;
  }

  protocol::ServerReply reply;
  try {
    // Loaded inside the try, so an exception from here ends like a failed exchange: a message,
    // five lines for an empty reply and status 1.
    protocol::SigningKey key = protocol::LoadSigningKeyFile(o.keyFile);
    if (route == "pooled") {
      protocol::PoolSettings settings;
      settings.serviceUrl = url;
      settings.key = key;
      settings.timeouts = TimeoutsOf(o);
      protocol::TdgPooler pool(settings);
      // SendPooled returns a whole ServerReply, delivered flag included, so nothing is filled in
      // here as on the other two routes.
      reply = pool.SendPooled(code, body);
    } else if (route == "plain") {
      protocol::PoolSettings settings;
      settings.serviceUrl = url;
      settings.key = key;
      settings.timeouts = TimeoutsOf(o);
      protocol::TdgPooler pool(settings);
      std::string raw;
      // No answer leaves delivered false, which leads to the empty reply and status 1 below.
      if (auto answer = pool.SendPlain(code, body, &raw)) {
        reply.delivered = true;
        reply.outerErrCode = OuterErrCode(raw);
        FillFromAnswer(reply, *answer);
        // This route takes success from the inner errcode alone, so it must come after
        // FillFromAnswer has set it.
        reply.success = reply.errCode == "0000";
      }
    } else {
      protocol::TZcHttp http(TimeoutsOf(o));
      http.SetEncodeParams(false);
      std::string raw, answer;
      bool ok = protocol::VerifiedExchange(http, url, key, code, body, answer, &raw);
      if (!http.LastError().empty()) std::cerr << "betcli send: " << http.LastError() << '\n';
      // Any raw reply counts as delivered, even when the exchange returned false. Its codes are
      // then printed with 0 on the first line, as success comes from ok and not from the errcode.
      if (!raw.empty()) {
        reply.delivered = true;
        reply.outerErrCode = OuterErrCode(raw);
        FillFromAnswer(reply, answer);
        reply.success = ok;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "betcli send: " << e.what() << '\n';
    Print(protocol::ServerReply{});
    return 1;
  }
  if (!reply.delivered) {
    Print(protocol::ServerReply{});
    return 1;
  }
  Print(reply);
  // The status tells whether a reply was delivered, not whether the command succeeded: a refusal
  // by the service also ends with 0, and the first printed line tells the two apart.
  return 0;
}
