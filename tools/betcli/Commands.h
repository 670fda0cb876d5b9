// Subcommands of betcli that live in their own files. Each declares its
// options on the command line's parser and runs from the values read there;
// the run returns the process exit status.
#pragma once

#include <cstdint>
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

// betcli buy --lottery L --issue I [--multiple N] [--append]
//            [--chase-multiples A,B,... [--stop-prize X]] [--dry-run] --user U
//            [--password-file F --url URL --key-file K] [--deadline SECONDS]
//            [--lotinfo FILE] FILE|-
// Exit 0 bought (the scheme number on standard output), 1 refused by the
// service (its message on standard error), 2 refused before sending (the
// dialog's text on standard error) or a wrong command line, 3 the outcome is
// unknown (no answer in time; nothing is sent again).
struct BuyOptions {
  int lottery = 0;
  std::string issue;
  int64_t multiple = 1;
  bool append = false;
  std::string chaseMultiples;
  std::string stopPrize;
  bool dryRun = false;
  std::string user;
  std::string passwordFile;
  std::string url;
  std::string keyFile;
  double deadlineSeconds = 0;
  std::string lotInfo;
  std::string file;
};
void AddBuyOptions(CLI::App& app, BuyOptions& o);
int RunBuy(const BuyOptions& o);

// The lottery file betcli reads when none is named: a copy beside the
// program, else the repository's.
std::string DefaultLotInfoPath();
