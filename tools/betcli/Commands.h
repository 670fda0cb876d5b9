// Subcommands of betcli that live in their own files. Each takes the words
// after the subcommand name and returns the process exit status.
#pragma once

#include <string>
#include <vector>

// betcli import --lottery L [--lotinfo FILE] --filter N [--prefix P] [--lists] FILE
int BetcliImport(const std::vector<std::string>& args);

// betcli send --url URL --key-file FILE [--route pooled|plain|verified]
//             [--deadline SECONDS] CODE BODY
int BetcliSend(const std::vector<std::string>& args);

// The same with its options already read (for a caller with its own parser).
struct SendOptions {
  std::string url;
  std::string keyFile;
  std::string route = "pooled";  // pooled, plain or verified
  std::string code;
  std::string body;
  // --deadline SECONDS: the whole exchange ends by then, however slowly the
  // reply trickles in; 0 keeps the transport's default (120 s).
  double deadlineSeconds = 0;
};
int RunSend(const SendOptions& options);
