// instping SERIAL FOLDER: reports an installation and its agent numbers to the
// data host with one HTTP GET. Run by the installer; it is silent unless
// something fails, and then prints one line and still ends with exit code 0,
// so that a failed report never fails an installation.

#include <cstdio>
#include <exception>
#include <string>

#include "Errors.h"
#include "InstallReport.h"

namespace {

void PrintFailure(const char* kind, std::string message) {
  for (char& c : message) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::printf("%s: %s\n", kind, message.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 0;
  try {
    SendReport(DataHost(), BuildReportQuery(argv[1], argv[2]));
  } catch (const EInstPingError& e) {
    PrintFailure(e.Kind(), e.what());
  } catch (const std::exception& e) {
    PrintFailure("Exception", e.what());
  }
  return 0;
}
