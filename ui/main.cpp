// betdesk: the windowed client.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/ClientSettings.h"
#include "app/CommandLine.h"
#include "app/Log.h"
#include "app/ProtocolChannel.h"
#include "app/TApplication.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmMain.h"
#include "app/Version.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/SigningKey.h"
#include "ui/entry/TBetting.h"

namespace {

qint64 ResidentKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// Prints a text on standard output or standard error.
void Print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer started;
  started.start();
  QCoreApplication::setApplicationName("betdesk");
  QCoreApplication::setApplicationVersion(app::kClientVersion);
  // --help and --version answer without a window system: no display needed.
  if (app::AsksForHelpOrVersion(argc, argv)) {
    QCoreApplication core(argc, argv);
    const app::TCommandLine cl = app::ParseCommandLine(QCoreApplication::arguments());
    Print(cl.action == app::TCommandLine::Action::Fail ? stderr : stdout, cl.text);
    return cl.action == app::TCommandLine::Action::Fail ? 2 : 0;
  }
  // Errors escaping an event handler end in the error display, not the program.
  app::TApplication qapp(argc, argv);
  // Qt's own options are gone from the arguments by now.
  const app::TCommandLine cl = app::ParseCommandLine(QApplication::arguments());
  if (cl.action != app::TCommandLine::Action::Run) {
    Print(cl.action == app::TCommandLine::Action::Fail ? stderr : stdout, cl.text);
    return cl.action == app::TCommandLine::Action::Fail ? 2 : 0;
  }
  QFont font = QApplication::font();
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", font.family()});
  QApplication::setFont(font);

  if (!cl.dataDir.isEmpty())
    platform::SetDataFolder(cl.dataDir);
  else
    platform::InitDataFolder({});
  app::TClientLog log(app::ClientLogPath());
  qCInfo(lcApp).noquote() << "betdesk" << app::kClientVersion << "starts; data folder"
                          << platform::DataFolder();

  // The protocol comes up before any window: address, signing key, pool.
  const app::TClientSettings& cs = app::ClientSettings();
  if (!cs.refusal.isEmpty()) {
    qCCritical(lcApp).noquote() << cs.refusal;
    platform::ShowError(QString::fromUtf8("无法读取设置文件：") + cs.refusal);
    return 1;
  }
  protocol::SigningKey key;
  try {
    key = protocol::LoadSigningKey(cs.signingKeyFile.toStdString());
  } catch (const std::exception& e) {
    qCCritical(lcApp).noquote() << e.what();
    platform::ShowError(QString::fromUtf8("无法读取通信密钥：") + QString::fromUtf8(e.what()));
    return 1;
  }
  app::TQtUiDispatcher dispatcher;
  protocol::PoolSettings pool;
  pool.serviceUrl = cs.serviceUrl.toStdString();
  pool.verifyImageUrl = cs.verifyImageUrl.toStdString();
  pool.key = key;
  pool.dispatcher = &dispatcher;
  protocol::CreatePooler(pool);
  int rc = 0;
  {
    app::TProtocolChannel protocolChannel(pool.serviceUrl, key);
    app::TLoggedChannel channel(&protocolChannel);
    app::SetChannel(&channel);

    app::TAppSettings settings;
    app::TDmLot dm(&channel);
    app::TfrmMain window(&settings, &dm);
    // Before the first show, which chooses the start lottery and hands over a
    // bet file named on the command line.
    new ui::TBetting(&window);
    dm.Start();
    window.SetCommandLine(cl.positional);
    window.ListenForImports("betdesk-import-" + qEnvironmentVariable("USER", "user"));

    // Start-up figures: time until the main window is shown and the memory then.
    const bool probe = qEnvironmentVariableIsSet("BETDESK_STARTUP_PROBE");
    window.show();
    if (probe) {
      QTimer::singleShot(0, &window, [&] {
        std::printf("shown_ms=%lld rss_kb=%lld\n", static_cast<long long>(started.elapsed()),
                    static_cast<long long>(ResidentKb()));
        std::fflush(stdout);
        QApplication::exit(0);
      });
    } else if (!app::IsLoggedIn()) {
      QTimer::singleShot(0, &window, [&window] { window.DoLogin(); });
    }
    window.StartTimerOnce();
    rc = qapp.exec();
    // A call still waiting on a silent service uses the channel and the pool:
    // rather than free them under it, the process ends here (settings files
    // are always whole, each is replaced in one step).
    if (!app::WaitForBackgroundWork(3000)) {
      std::fflush(nullptr);
      std::_Exit(rc);
    }
    app::SetChannel(nullptr);
  }
  protocol::FreePooler();
  return rc;
}
