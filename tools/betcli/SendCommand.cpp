// betcli send: one signed command to a service, answer printed line by line.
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
    "usage: betcli send --url URL --key-file FILE [--route pooled|plain|verified] CODE BODY\n";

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

int BetcliSend(const std::vector<std::string>& args) {
  std::string url, keyFile, route = "pooled";
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    std::optional<std::string> v;
    if (a == "--url" && (v = value())) {
      url = *v;
    } else if (a == "--key-file" && (v = value())) {
      keyFile = *v;
    } else if (a == "--route" && (v = value())) {
      route = *v;
    } else if (a.starts_with("--")) {
      std::cerr << "betcli send: unknown or incomplete option " << a << '\n' << kUsage;
      return 2;
    } else {
      positional.push_back(a);
    }
  }
  if (url.empty() || keyFile.empty() || positional.size() != 2 ||
      (route != "pooled" && route != "plain" && route != "verified")) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& code = positional[0];
  const std::string& body = positional[1];

  protocol::ServerReply reply;
  try {
    protocol::SigningKey key = protocol::LoadSigningKeyFile(keyFile);
    if (route == "pooled") {
      protocol::PoolSettings settings;
      settings.serviceUrl = url;
      settings.key = key;
      protocol::TdgPooler pool(settings);
      reply = pool.SendPooled(code, body);
    } else if (route == "plain") {
      protocol::PoolSettings settings;
      settings.serviceUrl = url;
      settings.key = key;
      protocol::TdgPooler pool(settings);
      std::string raw;
      if (auto answer = pool.SendPlain(code, body, &raw)) {
        reply.delivered = true;
        reply.outerErrCode = OuterErrCode(raw);
        FillFromAnswer(reply, *answer);
        reply.success = reply.errCode == "0000";
      }
    } else {
      protocol::TZcHttp http;
      http.SetEncodeParams(false);
      std::string raw, answer;
      bool ok = protocol::VerifiedExchange(http, url, key, code, body, answer, &raw);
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
  return 0;
}
