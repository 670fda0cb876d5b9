// A large bet file into the bet list through the main window's own path (the
// import button, the file dialog, the reading thread, the list view): the
// time until the list is shown, the longest gap a 10 ms timer on the
// user-interface thread sees meanwhile, and the peak memory growth over the
// idle window.
//   import_probe FILE [FILTER]   (platform: QT_QPA_PLATFORM, default offscreen)
// FILE: e.g. the 11-of-5 file of bench/betfiles/import-bench.sh --files DIR.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/AppSettings.h"
#include "app/TApplication.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmMain.h"
#include "platform/DataFolder.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "ui/entry/TBetting.h"
#include "ui/entry/TfraChipList.h"

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 StatusKb(const char* key) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ')[0].toLongLong();
  return 0;
}

// Lets the window settle: a fixed number of passes of the event loop.
void Pump(int passes) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app::TApplication qapp(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: import_probe FILE [FILTER]\n");
    return 2;
  }
  const QString file = QFileInfo(args[1]).absoluteFilePath();
  const int filter = args.size() > 2 ? args[2].toInt() : 1;
  platform::TMessageBoxHook boxes;
  platform::TFileDialogHook files;

  QTemporaryDir dir;
  qputenv("BETDESK_CONFIG_DIR", dir.filePath("config").toUtf8());
  qputenv("BETDESK_NO_KEYRING", "1");
  platform::SetDataFolder(dir.path());
  {
    QFile f(dir.filePath("user_http.dat"));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QStringEncoder gbk("GBK");
    f.write(gbk(QString::fromUtf8("[ulot]\r\n23009=11选5\r\n")));
  }
  // Logged in, with no service: the window asks nothing while it imports.
  app::UserBaseInfo().loggedIn = true;
  app::UserBaseInfo().userName = "demo";
  app::TAppSettings settings;
  app::TDmLot dm(nullptr);
  app::TfrmMain window(&settings, &dm);
  auto* betting = new ui::TBetting(&window);
  window.show();
  Pump(200);
  const qint64 idleKb = StatusKb("VmRSS:");

  QElapsedTimer sinceTick;
  qint64 longest = 0;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout,
                   [&] { longest = std::max(longest, sinceTick.restart()); });

  QElapsedTimer clock;
  qint64 shownMs = -1;
  int added = 0;
  ui::TfraChipList* list = betting->List();
  auto* view = window.findChild<QTableView*>("lvwChip");
  QObject::connect(list, &ui::TfraChipList::importFinished, [&](int n) {
    added = n;
    // Shown: the view has drawn its rows once with the new list.
    view->viewport()->repaint();
    shownMs = clock.elapsed();
    // Scroll through it the way a customer would: to the end and back.
    view->scrollToBottom();
    view->viewport()->repaint();
    view->scrollToTop();
    view->viewport()->repaint();
    QTimer::singleShot(500, &qapp, [] { QCoreApplication::exit(0); });
  });
  files.SetNext(file, filter);
  QTimer::singleShot(0, [&] {
    sinceTick.start();
    probe.start();
    clock.start();
    window.findChild<QPushButton*>("RzBmpButton1")->click();
  });
  // exit, not quit: quitting asks the main window, which asks the user first.
  QTimer::singleShot(600000, &qapp, [] { QCoreApplication::exit(1); });
  qapp.exec();
  probe.stop();
  const qint64 peakKb = StatusKb("VmHWM:");
  const qint64 bytes = QFileInfo(file).size();
  std::printf(
      "file_bytes=%lld entries=%d shown_ms=%lld longest_gap_ms=%lld idle_rss_kb=%lld "
      "peak_rss_kb=%lld growth_kb=%lld growth_per_file=%.2f boxes=%zu\n",
      static_cast<long long>(bytes), added, static_cast<long long>(shownMs),
      static_cast<long long>(longest), static_cast<long long>(idleKb),
      static_cast<long long>(peakKb), static_cast<long long>(peakKb - idleKb),
      bytes > 0 ? double(peakKb - idleKb) * 1024.0 / double(bytes) : 0.0, boxes.Boxes().size());
  std::fflush(stdout);
  // The window is left to the process's end: closing it would ask the user.
  std::_Exit(shownMs >= 0 ? 0 : 1);
}
