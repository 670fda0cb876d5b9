/*
 * Turns the argument list into an action with its text or values, and leaves printing and exiting
 * to the caller. AsksForHelpOrVersion is a separate scan of the raw words that needs no Qt
 * application object.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <cstring>

#include "app/Version.h"

namespace app {

TCommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("betdesk: the desktop client of the lottery agency-purchase service"));
  const QCommandLineOption help({"h", "help"}, "Print this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Print the version and exit.");
  const QCommandLineOption dataDir(
      "data-dir",
      "The data folder (settings files, lottery files, log); default: $BETDESK_DATA_DIR, "
      "else the program's folder.",
      "DIR");
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(dataDir);
  // The brackets are split over the first and last syntax texts so that the help shows the three
  // arguments as one optional group.
  parser.addPositionalArgument("LotteryType", "With the next two: import a bet file at start.",
                               "[LotteryType");
  parser.addPositionalArgument("IssueNo", "The issue to buy the imported bets for.", "IssueNo");
  parser.addPositionalArgument("BetFile", "The bet file; every \"|\" in it stands for a blank.",
                               "BetFile]");

  TCommandLine cl;
  // parse() reports an error by returning false, where process() would end the program. The result
  // is looked at only after help and version, so "--help --bogus" still prints the help.
  const bool parsed = parser.parse(arguments);
  if (parser.isSet(help)) {
    cl.action = TCommandLine::Action::Print;
    cl.text = parser.helpText();
    return cl;
  }
  if (parser.isSet(version)) {
    cl.action = TCommandLine::Action::Print;
    cl.text = QString("betdesk %1\n").arg(kClientVersion);
    return cl;
  }
  if (!parsed) {
    cl.action = TCommandLine::Action::Fail;
    cl.text = "betdesk: " + parser.errorText() +
              "\nusage: betdesk [--data-dir DIR] [LotteryType IssueNo BetFile]; betdesk --help\n";
    return cl;
  }
  cl.dataDir = parser.value(dataDir);
  // The number of positional arguments is not checked here; one or two are passed on just as three
  // are.
  cl.positional = parser.positionalArguments();
  return cl;
}

bool AsksForHelpOrVersion(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // After "--" every word is positional, so a bet file named "-h" is not a call for help.
    if (std::strcmp(a, "--") == 0) return false;
    for (const char* word : {"--help", "-h", "--version", "-v"})
      if (std::strcmp(a, word) == 0) return true;
  }
  return false;
}

}  // namespace app
