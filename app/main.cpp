// betdesk: the windowed client.
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/ClientSettings.h"
#include "app/ProtocolChannel.h"
#include "app/TApplication.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmMain.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/SigningKey.h"

namespace {

qint64 ResidentKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer started;
  started.start();
  // Errors escaping an event handler end in the error display, not the program.
  app::TApplication qapp(argc, argv);
  QApplication::setApplicationName("betdesk");
  QFont font = QApplication::font();
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", font.family()});
  QApplication::setFont(font);

  QStringList args = QApplication::arguments();
  platform::InitDataFolder(args);
  args = platform::StripDataFolderOption(args);

  // The protocol comes up before any window: address, signing key, pool.
  const app::TClientSettings& cs = app::ClientSettings();
  protocol::SigningKey key;
  try {
    key = protocol::LoadSigningKey(cs.signingKeyFile.toStdString());
  } catch (const std::exception& e) {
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
    app::TProtocolChannel channel(pool.serviceUrl, key);
    app::SetChannel(&channel);

    app::TAppSettings settings;
    app::TDmLot dm(&channel);
    app::TfrmMain window(&settings, &dm);
    dm.Start();
    window.SetCommandLine(args.mid(1));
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
