// Subcommands of betcli that live in their own files. Each declares its
// options on the command line's parser and runs from the values read there;
// the run returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// betcli import --lottery L [--lotinfo FILE] --filter N [--prefix P] [--lists] FILE
struct ImportOptions {
  int lottery = 0;
  int filter = 0;
  bool lists = false;
  std::string lotInfo;
  std::string prefix;
  std::string file;
};
void AddImportOptions(CLI::App& app, ImportOptions& o);
int RunImport(const ImportOptions& o);

// betcli send --url URL --key-file FILE [--route pooled|plain|verified]
//             [--deadline SECONDS] CODE BODY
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
void AddSendOptions(CLI::App& app, SendOptions& o);
int RunSend(const SendOptions& options);
// The words after "send", read as the command line reads them (tests).
int BetcliSend(const std::vector<std::string>& args);
