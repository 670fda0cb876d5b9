// A betsvc of the test's own: a fresh database with the demonstration data, a
// random test key and a free loopback port, stopped when the test is done.
#pragma once

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include "protocol/SigningKey.h"
#include "protocol/TdgPool.h"

struct LocalService {
  QTemporaryDir dir;
  QProcess server;
  QString password;  // of the demonstration user "demo"
  QString baseUrl;   // http://127.0.0.1:PORT

  QString KeyPath() const { return dir.filePath("key"); }

  // Seeds and starts the service (extra words go to "serve", as
  // {"--clock-start", TIME}); returns what went wrong, or nothing.
  QString Start(const QString& betsvc, const QStringList& serveWords = {}) {
    if (!dir.isValid()) return "no temporary folder";
    QByteArray key;
    for (int i = 0; i < 23; ++i) key += char('A' + QRandomGenerator::global()->bounded(26));
    QFile kf(KeyPath());
    // A key file must be the user's alone, or betsvc and the client refuse it.
    if (!kf.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        kf.write(key) != key.size())
      return "key not written";
    kf.close();

    QProcess seed;
    seed.start(betsvc, {"seed-demo", "--db", dir.filePath("svc.db")});
    if (!seed.waitForFinished(60000)) return "seed-demo did not finish";
    const QString out = QString::fromUtf8(seed.readAllStandardOutput());
    const auto m = QRegularExpression("demo password: (\\S+)").match(out);
    if (!m.hasMatch()) return "seed-demo printed no password: " + out;
    password = m.captured(1);

    return Serve(betsvc, serveWords);
  }

  // Starts "serve" on the seeded database and key (a free port, so the
  // address may change); returns what went wrong, or nothing.
  QString Serve(const QString& betsvc, const QStringList& serveWords = {}) {
    server.setProgram(betsvc);
    server.setArguments(QStringList{"serve", "--listen", "127.0.0.1:0", "--db",
                                    dir.filePath("svc.db"), "--key-file", KeyPath(), "--quiet"} +
                        serveWords);
    server.start();
    if (!server.waitForStarted(30000)) return "betsvc did not start";
    for (int i = 0; i < 300 && !server.canReadLine(); ++i) server.waitForReadyRead(100);
    baseUrl = QString::fromUtf8(server.readLine()).trimmed();
    if (!baseUrl.startsWith("http://127.0.0.1:")) return "betsvc printed no address: " + baseUrl;
    return {};
  }

  // The client's pool settings for this service, its key included.
  protocol::PoolSettings Pool(protocol::IUiDispatcher* dispatcher) const {
    protocol::PoolSettings pool;
    pool.serviceUrl = (baseUrl + "/client/rbc.svc").toStdString();
    pool.verifyImageUrl = (baseUrl + "/client/yzm.yzm").toStdString();
    pool.key = protocol::LoadSigningKeyFile(KeyPath().toStdString());
    pool.dispatcher = dispatcher;
    return pool;
  }

  // Ends the service at once (SIGKILL): no answer goes out, nothing is
  // cleaned up, as when its machine loses power.
  void Kill() {
    if (server.state() == QProcess::NotRunning) return;
    server.kill();
    server.waitForFinished(10000);
  }

  void Stop() {
    if (server.state() == QProcess::NotRunning) return;
    server.terminate();
    server.waitForFinished(10000);
  }
};
