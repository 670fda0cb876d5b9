// Listens for bet files that a sibling tool hands over: one line of text
// "lotid=…;filename=…" on a local socket, answered with "2".
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace app {

// What a hand-over names: the LotteryType (3528 read as 23528) and the file.
struct THandOver {
  int lotteryType = 0;
  QString fileName;
};
THandOver ParseHandOver(const QString& text);

class TImportListener : public QObject {
  Q_OBJECT
 public:
  explicit TImportListener(QObject* parent = nullptr);
  // Only processes of the same user may connect.
  bool Listen(const QString& serverName);

 signals:
  // The text of one hand-over.
  void handedOver(const QString& text);

 private:
  void Answer(QLocalSocket* socket);
  QLocalServer* server_ = nullptr;
};

}  // namespace app
