// The whole main window with its betting part attached, against a scripted
// channel, in a data folder of its own with the installation's lottery file:
// what the window tests of the bet list drive.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <memory>

#include "FakeChannel.h"
#include "app/AppSettings.h"
#include "app/CommandChannel.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmMain.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "ui/entry/TBetting.h"
#include "ui/entry/FrameFactory.h"
#include "ui/entry/TfraChipList.h"
#include "ui/entry/TfrmChip.h"

inline QString U(const char* s) { return QString::fromUtf8(s); }

inline QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }

// Quick issues of 23009 closing every ten minutes from 10:00.
inline QString QuickAnswer(int count = 4) {
  QString a = "<Resp errcode=\"0000\">";
  for (int i = 0; i < count; ++i) {
    const QDateTime close = At(10, 0, 0).addSecs(600LL * i);
    a += QString(
             "<expect lotid=\"23009\" expect=\"%1\" endtime=\"%2\" guanfangendtime=\"%3\" "
             "issale=\"0\"/>")
             .arg(2026121401 + i)
             .arg(close.toString("yyyy-MM-dd HH:mm:ss"),
                  close.addSecs(120).toString("yyyy-MM-dd HH:mm:ss"));
  }
  return a + "</Resp>";
}

// A slow issue list (8201) of the given issues.
inline QString SlowAnswer(const QStringList& issues) {
  QString a = "<Resp errcode=\"0000\"><list>";
  for (const QString& i : issues)
    a += QString(
             "<row expect=\"%1\" allowbuy=\"1\" buyendtime=\"2026-12-15 19:30:00\" "
             "upfileendtime=\"2026-12-15 18:00:00\"/>")
             .arg(i);
  return a + "</list></Resp>";
}

// Lets queued answers arrive: a fixed number of passes of the event loop.
inline void Pump(int passes = 50) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

class BettingWindow {
 public:
  // The lotteries offered: the quick 23009 and 10401 and slow ones of every
  // bet-file family. The start lottery is 23009, whose issues answer.
  // Tests type BetTexts into the plain typed-text frame on every page; with
  // realFrames the lotteries' own frames stand there.
  explicit BettingWindow(bool realFrames = false) : dm_(&channel_) {
    platform::SetDataFolder(dir_.path());
    Write("user_http.dat",
          U("[System]\r\ncorpinfo=客服 400-1234\r\n[ulot]\r\n23009=11选5\r\n10401=重庆时时彩\r\n"
            "51=双色球\r\n23529=超级大乐透\r\n11=胜负彩\r\n18=4场进球彩\r\n41=北京单场\r\n"
            "33=排列三\r\n42=竞彩足球\r\n19=任选九场\r\n"));
    Write("instping.ini", U("[lottery]\r\nPreEnd_23009=3\r\n"));
    QFile::copy(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", dir_.filePath("lottypeinfo.dat"));
    app::SetChannel(&channel_);
    app::UserBaseInfo() = app::TUserBaseInfo();
    app::UserBaseInfo().loggedIn = true;
    app::UserBaseInfo().userName = "demo";
    app::UserBaseInfo().password = "pw";
    platform::TClock::Instance().SetNow(At(9, 50, 0));
    platform::TClock::Instance().SetClockOffsetMs(0);
    app::TfrmMain::SetLoginRunner([](const QString&, const QString&) { return -1; });
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));
    settings_ = std::make_unique<app::TAppSettings>();
    w_ = std::make_unique<app::TfrmMain>(settings_.get(), &dm_);
    {
      std::optional<ui::TTypedFramesScope> typed;
      if (!realFrames) typed.emplace();
      betting_ = new ui::TBetting(w_.get());
    }
    w_->show();
  }
  ~BettingWindow() {
    {
      platform::TMessageBoxHook closeYes;
      closeYes.QueueAnswer(platform::TMsgAnswer::Yes);
      w_->close();
    }
    w_.reset();
    app::SetChannel(nullptr);
    platform::TClock::Instance().UseSystemTime();
  }

  app::TfrmMain* operator->() { return w_.get(); }
  app::TfrmMain& Window() { return *w_; }
  ui::TBetting* Betting() { return betting_; }
  ui::TfraChipList* List() { return betting_->List(); }
  ui::TfrmChip* Chip() { return betting_->Chip(); }
  FakeChannel& Channel() { return channel_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  template <typename T>
  T* Find(const char* name) {
    return w_->findChild<T*>(name);
  }
  QString Label(const char* name) {
    auto* l = Find<QLabel>(name);
    return l ? l->text() : QString("<no %1>").arg(name);
  }
  void Click(const char* name) {
    auto* b = Find<QPushButton>(name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Types lines into the shown entry frame, as the customer does.
  void Type(const QString& text) {
    auto* edit = Chip()->ActiveFrame()->findChild<QPlainTextEdit*>("edtBets");
    QVERIFY(edit);
    edit->setPlainText(text);
  }
  // Adds lines through the entry frame and the 添加投注 button.
  void Add(const QString& text) {
    Type(text);
    Click("btnChipAdd");
  }
  void Select(int lotteryType) {
    QVERIFY(w_->SelectLottery(lotteryType, false, false));
    Pump();
  }

 private:
  void Write(const char* name, const QString& text) {
    QFile f(dir_.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder gbk("GBK");
    f.write(gbk(text));
  }

  QTemporaryDir dir_;
  FakeChannel channel_;
  app::TDmLot dm_;
  std::unique_ptr<app::TAppSettings> settings_;
  std::unique_ptr<app::TfrmMain> w_;
  ui::TBetting* betting_ = nullptr;
};
