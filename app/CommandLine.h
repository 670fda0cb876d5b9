// betdesk's command line:
//   betdesk [--data-dir DIR] [LotteryType IssueNo BetFile]
//   betdesk --help | --version
// The three positional arguments are the bet-file import another program may
// start the client with; they are handed on untouched (the main window decides
// what they mean, and ignores what is not a number).
#pragma once

#include <QString>
#include <QStringList>

namespace app {

struct TCommandLine {
  enum class Action {
    Run,    // start the client
    Print,  // --help or --version: print `text` on standard output, exit 0
    Fail,   // a wrong command line: print `text` on standard error, exit 2
  };
  Action action = Action::Run;
  QString text;
  QString dataDir;  // empty: the environment's or the program's folder
  QStringList positional;
};

// Reads the arguments (the program's name first). --help and --version win
// over anything else on the line, so that they answer even where the rest
// (such as Qt's own options before the application strips them) is not ours.
TCommandLine ParseCommandLine(const QStringList& arguments);

// True when the words ask for --help or --version: then no window system is
// needed to answer.
bool AsksForHelpOrVersion(int argc, const char* const* argv);

}  // namespace app
