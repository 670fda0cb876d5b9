#include "app/ImportListener.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "engine/LotteryTable.h"

namespace app {

THandOver ParseHandOver(const QString& text) {
  THandOver h;
  for (const QString& pair : text.split(';', Qt::SkipEmptyParts)) {
    const int eq = pair.indexOf('=');
    if (eq < 0) continue;
    const QString key = pair.left(eq).trimmed();
    const QString value = pair.mid(eq + 1).trimmed();
    if (key == "lotid") h.lotteryType = value.toInt();
    if (key == "filename") h.fileName = value;
  }
  // The sibling tool names that lottery by its short number.
  if (h.lotteryType == 3528) h.lotteryType = kLot23528;
  return h;
}

TImportListener::TImportListener(QObject* parent) : QObject(parent) {}

bool TImportListener::Listen(const QString& serverName) {
  server_ = new QLocalServer(this);
  // Only processes of the same user may hand over a file.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(serverName);
  if (!server_->listen(serverName)) return false;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] { Answer(s); });
    }
  });
  return true;
}

void TImportListener::Answer(QLocalSocket* s) {
  if (!s->canReadLine() && s->bytesAvailable() < 4096) return;
  const QString text = QString::fromUtf8(s->readLine(4096)).trimmed();
  // The answer goes out before the hand-over is handled: handling selects a
  // lottery and may ask questions, and while a question waits the peer may
  // hang up and its socket be freed.
  s->write("2\n");
  s->flush();
  // Handled from the event loop, outside this socket's signal, which the
  // handling then never touches.
  QMetaObject::invokeMethod(
      this, [this, text] { emit handedOver(text); }, Qt::QueuedConnection);
}

}  // namespace app
