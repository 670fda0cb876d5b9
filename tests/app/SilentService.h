// A service that takes every connection and never answers: a client call to
// it waits until the test closes the connections (or the transport gives up).
// Loopback only; the port is picked free.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class SilentService {
 public:
  bool Start() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) sockets_ << s;
    });
    return server_.listen(QHostAddress::LocalHost, 0);
  }
  // http://127.0.0.1:PORT followed by path.
  QString Url(const QString& path) const {
    return QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  // Connections taken so far (each waiting request holds one).
  int Connections() const { return int(sockets_.size()); }
  // Ends every waiting request: the client sees the connection closed.
  void CloseAll() {
    for (const QPointer<QTcpSocket>& s : sockets_)
      if (s) s->abort();
  }
  // Stops listening too: connections not taken yet are refused, and so is any
  // later request, so no call is left waiting for its time-out.
  void Stop() {
    server_.close();
    CloseAll();
  }
  ~SilentService() { Stop(); }

 private:
  QTcpServer server_;
  QList<QPointer<QTcpSocket>> sockets_;
};
