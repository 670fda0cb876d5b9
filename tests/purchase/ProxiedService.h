// A betsvc of the test's own behind the loopback fault proxy, and the client's
// pool, channel and data module speaking to it through the proxy: what the
// tests of the service under faults stand on.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "FaultProxy.h"
#include "LocalService.h"
#include "app/ProtocolChannel.h"
#include "app/TDmLot.h"
#include "platform/Clock.h"
#include "protocol/TdgPool.h"

struct ProxiedService {
  LocalService svc;
  std::unique_ptr<FaultProxy> proxy;
  app::TQtUiDispatcher dispatcher;
  std::unique_ptr<app::TProtocolChannel> channel;
  std::unique_ptr<app::TDmLot> dm;

  // Seeds and starts betsvc (serveWords go to "serve") and the proxy before
  // it, which signs replies again with the service's key; returns what went
  // wrong, or nothing.
  QString Start(const QString& betsvc, const QStringList& serveWords = {}) {
    const QString failure = svc.Start(betsvc, serveWords);
    if (!failure.isEmpty()) return failure;
    proxy = std::make_unique<FaultProxy>(FaultProxy::PortOfUrl(svc.baseUrl.toStdString()));
    proxy->SetSigningKey(svc.Pool(nullptr).key.Bytes());
    if (!proxy->Start()) return "the proxy does not listen";
    platform::TClock::Instance().UseSystemTime();
    return {};
  }

  // A fresh pool, channel and data module through the proxy, the whole
  // exchange bounded by deadline (the reply caps stay the client's own);
  // true once the service's clock has been asked.
  bool Connect(std::chrono::milliseconds deadline) {
    Disconnect();
    protocol::PoolSettings pool = svc.Pool(&dispatcher);
    pool.serviceUrl = proxy->Url("/client/rbc.svc");
    pool.verifyImageUrl = proxy->Url("/client/yzm.yzm");
    pool.timeouts.deadline = deadline;
    protocol::CreatePooler(pool);
    channel = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel.get());
    dm = std::make_unique<app::TDmLot>(channel.get());
    dm->Start();
    return QTest::qWaitFor([this] { return !dm->StartPending(); }, 20000);
  }

  void Disconnect() {
    app::SetChannel(nullptr);
    dm.reset();
    channel.reset();
    protocol::FreePooler();
  }

  void Stop() {
    Disconnect();
    if (proxy) proxy->Stop();
    svc.Stop();
  }
};

// What a window does while the test waits on the service: a UI timer ticks
// and asks it to repaint. Ticks and paints that come while busy() holds show
// that the window's thread was free during the wait, not blocked in a call.
class RepaintWatch : public QObject {
 public:
  RepaintWatch(QWidget* window, std::function<bool()> busy)
      : window_(window), busy_(std::move(busy)) {
    window_->installEventFilter(this);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      if (busy_()) ++ticksWhileBusy;
      window_->update();
    });
    timer_.start(20);
  }

  int ticksWhileBusy = 0;
  int paintsWhileBusy = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && busy_()) ++paintsWhileBusy;
    return false;
  }

 private:
  QWidget* window_;
  std::function<bool()> busy_;
  QTimer timer_;
};

// The window stayed alive through a slow fault: the UI timer kept ticking and
// the window repainted while the request was on its way.
#define EXPECT_KEPT_REPAINTING(watch)                                                     \
  do {                                                                                    \
    QVERIFY2((watch).ticksWhileBusy >= 3, qPrintable(QString::number((watch).ticksWhileBusy))); \
    QVERIFY2((watch).paintsWhileBusy >= 2,                                                \
             qPrintable(QString::number((watch).paintsWhileBusy)));                       \
  } while (0)
