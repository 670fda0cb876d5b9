#include "app/TfrmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "app/CommandChannel.h"
#include "app/Countdown.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmConfig.h"
#include "app/TfrmLogin.h"
#include "app/Version.h"
#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"

namespace app {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kVersion = kClientVersion;
const char* const kCaptionQuick = "第               期 投注 截止还有";
const char* const kCaptionSlow = "第               期 投注 截止时间";
const char* const kCaptionAfter = "距               期 开奖时间 还有";
const char* const kNotSupported = "对不起，系统当前不支持该彩票玩法！";

std::function<int(const QString&, const QString&)> g_loginRunner;

QColor FromBgr(int bgr) { return QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }

// The amount in the first "money" attribute of an answer, read past the
// currency sign and the thousands separators.
double MoneyOf(const QString& answerXml) {
  QString money = TDmLot::FirstChildAttr(answerXml, "money");
  const int yuan = money.indexOf(U("￥"));
  if (yuan >= 0) money = money.mid(yuan + 1);
  money.remove(',');
  return money.toDouble();
}

}  // namespace

int DrawPageOf(int lot) {
  switch (lot) {
    case 10401:
    case 10202:
    case 21406:
    case 23009:
    case 20406:
    case 21407:
    case 23105:
    case 13001:
      return 0;
    case 41:
    case 42:
      return 1;
    default:
      return 2;
  }
}

QString IssueDisplayText(int lot, int issue) {
  return QString::fromStdString(TLotBuyBase::IssueDisplayText(lot, issue));
}

void TfrmMain::SetLoginRunner(std::function<int(const QString&, const QString&)> runner) {
  g_loginRunner = std::move(runner);
}

TfrmMain::TfrmMain(TAppSettings* settings, TDmLot* dm, QWidget* parent)
    : QMainWindow(parent), settings_(settings), dm_(dm) {
  setObjectName("frmMain");
  settings_->LoadAppSettings();
  const QString icon = platform::DataFile("doc/main.ico");
  if (QFile::exists(icon)) {
    setWindowIcon(QIcon(icon));
    QApplication::setWindowIcon(QIcon(icon));
  }
  TakeMachineAddresses();
  BuildUi();
  auto* rng = QRandomGenerator::global();
  randomDrawCheck_ = 20 + static_cast<int>(rng->bounded(260));
  ticketSeed_ = static_cast<int>(rng->bounded(100000));
  preClose_ = 1;
  quick_ = false;

  TimerChip_.setObjectName("TimerChip");
  TimerChip_.setInterval(1000);
  connect(&TimerChip_, &QTimer::timeout, this, [this] { CountdownTick(false); });
  tmr1_.setObjectName("tmr1");
  tmr1_.setInterval(5000);
  connect(&tmr1_, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
  tmr1_.start();
  TimerLoop_.setObjectName("TimerLoop");
  TimerLoop_.setInterval(5000);
  connect(&TimerLoop_, &QTimer::timeout, this, &TfrmMain::TimerLoopTimer);
  TimerOnce_.setObjectName("TimerOnce");
  TimerOnce_.setInterval(2000);
  connect(&TimerOnce_, &QTimer::timeout, this, &TfrmMain::TimerOnceTimer);
  TimerKaiJiang_.setObjectName("TimerKaiJiang");
  TimerKaiJiang_.setInterval(20000);
  connect(&TimerKaiJiang_, &QTimer::timeout, this, &TfrmMain::RefreshDraw);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::TakeMachineAddresses() {
  // The local address is the last IPv4 address of the host; the machine address
  // the hardware address of the first adapter that has one.
  QString ip;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) ip = a.toString();
  UserBaseInfo().localAddress = ip;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    QString mac = i.hardwareAddress().remove(':').toUpper();
    if (mac.size() == 12 && mac != "000000000000") {
      UserBaseInfo().machineAddress = mac;
      break;
    }
  }
}

QString TfrmMain::AppName() const { return settings_->AppName(); }

// ---------------------------------------------------------------- layout

void TfrmMain::BuildUi() {
  setStyleSheet(
      "QMainWindow{background:#f4efe6;}"
      "#pnlHeader{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #b3201f,stop:1 #7e1212);}"
      "#pnlHeader QLabel{color:#fff6e0;}"
      "#lblAppTitle{font-size:22px;font-weight:bold;}"
      "#pnlLotBar{background:#fffaf0;border-bottom:1px solid #d8c8a8;}"
      "#pnlLotBar QPushButton{min-width:84px;min-height:28px;border:1px solid #c9a97a;"
      "border-radius:4px;background:#fff;color:#5a3a10;font-weight:bold;padding:0 8px;}"
      "#pnlLotBar QPushButton:checked{background:#b3201f;color:#fff;border-color:#7e1212;}"
      "#pnlIssue,#pnlChipHost,#pnlChipList{background:#fff;border:1px solid #d8c8a8;"
      "border-radius:6px;}"
      "#lblLotName{font-size:18px;font-weight:bold;color:#7e1212;}"
      "#lblIssueCaption{font-size:16px;color:#333;}"
      "#lblIssue{color:#b3201f;}"
      "#ledQuickEndTime{background:#111;color:#ff3b30;font-family:'DejaVu Sans Mono',monospace;"
      "font-size:26px;font-weight:bold;border-radius:4px;padding:2px 6px;}"
      "#pnlStopSale{background:#888;color:#fff;font-size:20px;font-weight:bold;"
      "border-radius:4px;}"
      "#msAd{color:#7e1212;background:#fff3d6;border:1px solid #e8c98a;border-radius:4px;"
      "padding:4px 8px;}"
      "#lblPlaceholder{color:#a0927a;font-size:16px;}");

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 6);
  v->setSpacing(0);
  v->addWidget(BuildHeader());
  v->addWidget(BuildLotteryBar());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(10, 10, 10, 6);
  body->setSpacing(10);
  body->addWidget(BuildIssuePanel(), 0);
  body->addWidget(BuildCenter(), 1);
  v->addLayout(body, 1);

  msAd_ = new QLabel(this);
  msAd_->setObjectName("msAd");
  msAd_->setCursor(Qt::PointingHandCursor);
  auto* adRow = new QHBoxLayout;
  adRow->setContentsMargins(10, 0, 10, 4);
  adRow->addWidget(msAd_);
  v->addLayout(adRow);

  auto* status = new QHBoxLayout;
  status->setContentsMargins(12, 0, 12, 0);
  lblCorpInfo_ = new QLabel(this);
  lblCorpInfo_->setObjectName("lblCorpInfo");
  lblAgentInfo_ = new QLabel(this);
  lblAgentInfo_->setObjectName("lblAgentInfo");
  status->addWidget(lblCorpInfo_);
  status->addStretch();
  status->addWidget(lblAgentInfo_);
  v->addLayout(status);
  setCentralWidget(central);

  QMenu* sys = menuBar()->addMenu(U("系统(&F)"));
  QAction* config = sys->addAction(U("系统设置(&S)"));
  connect(config, &QAction::triggered, this, [this] {
    TfrmConfig dlg(settings_, this);
    dlg.exec();
  });
  QAction* refresh = sys->addAction(U("刷新帐户信息(&X)"));
  connect(refresh, &QAction::triggered, this, [this] {
    if (!IsLoggedIn() && !DoLogin()) return;
    RefreshUserInfo(true);
  });
  sys->addSeparator();
  QAction* quit = sys->addAction(U("退出(&Q)"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  resize(1120, 720);
  setMinimumSize(1000, 660);
}

QWidget* TfrmMain::BuildHeader() {
  auto* header = new QFrame(this);
  header->setObjectName("pnlHeader");
  header->setFixedHeight(64);
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(16, 6, 16, 6);
  lblAppTitle_ = new QLabel(header);
  lblAppTitle_->setObjectName("lblAppTitle");
  h->addWidget(lblAppTitle_);
  h->addStretch();

  auto* user = new QGridLayout;
  user->setHorizontalSpacing(8);
  user->setVerticalSpacing(2);
  lblUserName_ = new QLabel(U("<未登录>"), header);
  lblUserName_->setObjectName("lblUserName");
  lblUserName_->setTextFormat(Qt::PlainText);
  lblUserBalance_ = new QLabel("-", header);
  lblUserBalance_->setObjectName("lblUserBalance");
  lblBonus_ = new QLabel("-", header);
  lblBonus_->setObjectName("lblBonus");
  lblCurTime_ = new QLabel(header);
  lblCurTime_->setObjectName("lblCurTime");
  user->addWidget(new QLabel(U("用户："), header), 0, 0, Qt::AlignRight);
  user->addWidget(lblUserName_, 0, 1);
  user->addWidget(new QLabel(U("余额："), header), 0, 2, Qt::AlignRight);
  user->addWidget(lblUserBalance_, 0, 3);
  user->addWidget(new QLabel(U("当前时间："), header), 1, 0, Qt::AlignRight);
  user->addWidget(lblCurTime_, 1, 1);
  user->addWidget(new QLabel(U("今日："), header), 1, 2, Qt::AlignRight);
  user->addWidget(lblBonus_, 1, 3);
  for (QLabel* l : {lblUserBalance_, lblBonus_}) l->setMinimumWidth(80);
  lblCurTime_->setMinimumWidth(140);
  h->addLayout(user);

  btnUserLogin_ = new QPushButton(U("登录"), header);
  btnUserLogin_->setObjectName("btnUserLogin");
  btnUserLogin_->setStyleSheet(
      "QPushButton{color:#7e1212;background:#fff6e0;border-radius:4px;padding:4px 14px;"
      "font-weight:bold;}");
  connect(btnUserLogin_, &QPushButton::clicked, this, [this] {
    if (IsLoggedIn())
      RefreshUserInfo(true);
    else
      DoLogin();
  });
  h->addSpacing(12);
  h->addWidget(btnUserLogin_);
  return header;
}

QWidget* TfrmMain::BuildLotteryBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("pnlLotBar");
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(10, 6, 10, 6);
  h->setSpacing(6);
  auto make = [&](const char* name, const char* text, int tag) {
    auto* b = new QPushButton(U(text), bar);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setProperty("tag", tag);
    h->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, b] {
      SelectLottery(b->property("tag").toInt(), true, false);
      UpdateLotteryButtons();
    });
    return b;
  };
  btnLotSsc_ = make("btnLotSsc", "重庆时时彩", 10401);
  btnLotSsq_ = make("btnLotSsq", "双色球", 51);
  btnLotDlc_ = make("btnLotDlc", "11选5", 23009);
  btnLotJxSsc_ = make("btnLotJxSsc", "江西时时彩", 13001);
  btnLotKl123_ = make("btnLotKl123", "快乐123", 20406);
  btnLotOther_ = new QPushButton(U("其他彩种 ▾"), bar);
  btnLotOther_->setObjectName("btnLotOther");
  btnLotOther_->setCheckable(true);
  h->addWidget(btnLotOther_);
  cbxLotType2_ = new QComboBox(bar);
  cbxLotType2_->setObjectName("cbxLotType2");
  cbxLotType2_->setFixedWidth(1);
  cbxLotType2_->view()->setMinimumWidth(170);
  cbxLotType2_->setStyleSheet("QComboBox{border:none;background:transparent;}");
  h->addWidget(cbxLotType2_);
  connect(btnLotOther_, &QPushButton::clicked, this, [this] {
    UpdateLotteryButtons();
    cbxLotType2_->showPopup();
  });
  connect(cbxLotType2_, &QComboBox::activated, this, [this](int i) {
    SelectLottery(cbxLotType2_->itemData(i).toInt(), true, false);
    UpdateLotteryButtons();
  });
  h->addStretch();
  h->addWidget(new QLabel(U("选择彩种："), bar));
  cbxLotType_ = new QComboBox(bar);
  cbxLotType_->setObjectName("cbxLotType");
  cbxLotType_->setMinimumWidth(150);
  h->addWidget(cbxLotType_);
  connect(cbxLotType_, &QComboBox::activated, this, [this](int i) {
    if (!SelectLottery(cbxLotType_->itemData(i).toInt(), true, false)) {
      const int back = cbxLotType_->findData(comboLottery_);
      if (back >= 0) cbxLotType_->setCurrentIndex(back);
    }
    UpdateLotteryButtons();
  });
  return bar;
}

QWidget* TfrmMain::BuildIssuePanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName("pnlIssue");
  panel->setFixedWidth(340);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(12, 10, 12, 10);
  v->setSpacing(8);

  lblLotName_ = new QLabel(panel);
  lblLotName_->setObjectName("lblLotName");
  v->addWidget(lblLotName_);

  lblIssueCaption_ = new QLabel(U(kCaptionQuick), panel);
  lblIssueCaption_->setObjectName("lblIssueCaption");
  lblIssueCaption_->setMinimumHeight(24);
  lblIssue_ = new QLabel(lblIssueCaption_);
  lblIssue_->setObjectName("lblIssue");
  lblIssue_->setAlignment(Qt::AlignCenter);
  v->addWidget(lblIssueCaption_);

  auto* ledRow = new QHBoxLayout;
  ledQuickEndTime_ = new QLabel("00:00:00", panel);
  ledQuickEndTime_->setObjectName("ledQuickEndTime");
  ledQuickEndTime_->setAlignment(Qt::AlignCenter);
  ledQuickEndTime_->setFixedSize(144, 42);
  lblSeconds_ = new QLabel(U("秒 "), panel);
  lblSeconds_->setObjectName("lblSeconds");
  lblSeconds_->setVisible(false);
  pnlStopSale_ = new QLabel(U("已  停  售"), panel);
  pnlStopSale_->setObjectName("pnlStopSale");
  pnlStopSale_->setAlignment(Qt::AlignCenter);
  pnlStopSale_->setFixedSize(144, 42);
  pnlStopSale_->setVisible(false);
  lblSlowEndTime_ = new QLabel(panel);
  lblSlowEndTime_->setObjectName("lblSlowEndTime");
  lblSlowEndTime_->setStyleSheet("font-size:18px;font-weight:bold;color:#b3201f;");
  ledRow->addWidget(ledQuickEndTime_);
  ledRow->addWidget(lblSeconds_);
  ledRow->addWidget(pnlStopSale_);
  ledRow->addWidget(lblSlowEndTime_);
  ledRow->addStretch();
  v->addLayout(ledRow);

  pnlSlowIssue_ = new QFrame(panel);
  pnlSlowIssue_->setObjectName("pnlSlowIssue");
  auto* slow = new QHBoxLayout(pnlSlowIssue_);
  slow->setContentsMargins(0, 0, 0, 0);
  slow->addWidget(new QLabel(U("投注期号："), pnlSlowIssue_));
  cbxIssue_ = new QComboBox(pnlSlowIssue_);
  cbxIssue_->setObjectName("cbxIssue");
  cbxIssue_->setMinimumWidth(140);
  slow->addWidget(cbxIssue_);
  slow->addStretch();
  chkZhuiJia_ = new QCheckBox(U("追加投注"), pnlSlowIssue_);
  chkZhuiJia_->setObjectName("chkZhuiJia");
  slow->addWidget(chkZhuiJia_);
  v->addWidget(pnlSlowIssue_);
  connect(cbxIssue_, &QComboBox::currentIndexChanged, this, [this] { IssueChanged(); });

  lvwIssueQuick_ = new QTreeWidget(panel);
  lvwIssueQuick_->setObjectName("lvwIssueQuick");
  lvwIssueQuick_->setColumnCount(3);
  lvwIssueQuick_->setHeaderLabels({U("选"), U("彩票期号"), U("开奖时间")});
  lvwIssueQuick_->setHeaderHidden(true);
  lvwIssueQuick_->setRootIsDecorated(false);
  lvwIssueQuick_->setUniformRowHeights(true);
  lvwIssueQuick_->header()->setStretchLastSection(true);
  lvwIssueQuick_->setColumnWidth(0, 34);
  lvwIssueQuick_->setColumnWidth(1, 150);
  connect(lvwIssueQuick_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    if (!fillingList_ && column == 0) RecomputeTicks();
  });
  v->addWidget(lvwIssueQuick_, 1);
  // Takes the list's room for slow lotteries, so their few lines stay together.
  pnlSlowFill_ = new QWidget(panel);
  pnlSlowFill_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  v->addWidget(pnlSlowFill_, 1);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(U("已选期数："), panel));
  lblIssueCount_ = new QLabel("0", panel);
  lblIssueCount_->setObjectName("lblIssueCount");
  countRow->addWidget(lblIssueCount_);
  countRow->addStretch();
  v->addLayout(countRow);

  tabKj_ = new QTabWidget(panel);
  tabKj_->setObjectName("tabKj");
  tabKj_->tabBar()->setVisible(false);
  for (const char* name : {"tabKjSsc", "tabKjOddZc", "tabKjSlow"}) {
    auto* page = new QLabel(U("开奖信息"), tabKj_);
    page->setObjectName(name);
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet("color:#a0927a;");
    tabKj_->addTab(page, name);
  }
  tabKj_->setFixedHeight(110);
  v->addWidget(tabKj_);
  return panel;
}

QWidget* TfrmMain::BuildCenter() {
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(10);
  // The bet-entry window of the current lottery is hosted here.
  pnlChipHost_ = new QFrame(w);
  pnlChipHost_->setObjectName("pnlChipHost");
  pnlChipHost_->setToolTip(U("投注窗口"));
  auto* hostLayout = new QVBoxLayout(pnlChipHost_);
  auto* hostText = new QLabel(U("投注窗口"), pnlChipHost_);
  hostText->setObjectName("lblPlaceholder");
  hostText->setAlignment(Qt::AlignCenter);
  hostLayout->addWidget(hostText);
  v->addWidget(pnlChipHost_, 3);

  pnlChipList_ = new QFrame(w);
  pnlChipList_->setObjectName("pnlChipList");
  auto* listLayout = new QVBoxLayout(pnlChipList_);
  auto* listText = new QLabel(U("投注列表"), pnlChipList_);
  listText->setObjectName("lblPlaceholder");
  listText->setAlignment(Qt::AlignCenter);
  listLayout->addWidget(listText, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnTrace_ = new QPushButton(U("追号投注"), pnlChipList_);
  btnTrace_->setObjectName("btnTrace");
  btnHeMai_ = new QPushButton(U("发起合买"), pnlChipList_);
  btnHeMai_->setObjectName("btnHeMai");
  buttons->addWidget(btnTrace_);
  buttons->addWidget(btnHeMai_);
  listLayout->addLayout(buttons);
  v->addWidget(pnlChipList_, 2);
  return w;
}

// ---------------------------------------------------------------- start-up

void TfrmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (firstShown_) return;
  firstShown_ = true;
  FirstShow();
}

void TfrmMain::FirstShow() {
  const QString name = AppName();
  setWindowTitle(name + " v" + kVersion);
  QString title = name;
  const int q = title.indexOf("Qelvo");
  if (q >= 0) title.remove(q, 5);
  lblAppTitle_->setText(title);
  msAd_->setText(U("欢迎使用《") + name + U("》，祝您早中大奖！"));

  if (QScreen* screen = this->screen()) {
    const QRect avail = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int x = avail.x() + (avail.width() - frame.width()) / 2;
    int y = avail.y() + (avail.height() - frame.height()) / 2;
    if (frame.height() >= avail.height() - 12) y = avail.y();
    move(x, y);
  }

  cbxLotType_->clear();
  cbxLotType2_->clear();
  for (const TLotteryEntry& e : settings_->LotteryList()) {
    cbxLotType_->addItem(e.name, e.lotteryType);
    cbxLotType2_->addItem(e.name, e.lotteryType);
  }
  btnLotJxSsc_->setVisible(settings_->InLotteryList(13001));
  btnLotKl123_->setVisible(settings_->InLotteryList(20406));

  int start = 0;
  if (settings_->InLotteryList(23009))
    start = 23009;
  else if (settings_->InLotteryList(10401))
    start = 10401;
  if (start) SelectLotteryAtStart(start);
  UpdateLotteryButtons();

  lblCorpInfo_->setText(settings_->CorpInfo());
  lblAgentInfo_->setText(settings_->AgentInfo());
  RefreshUserInfo();
  HandleCommandLineImport();
}

void TfrmMain::HandleCommandLineImport() {
  if (commandLine_.size() < 3) return;
  if (!IsLoggedIn() && !DoLogin()) return;
  bool okLot = false, okIssue = false;
  const int lot = commandLine_[0].toInt(&okLot);
  commandLine_[1].toLongLong(&okIssue);
  if (!okLot || !okIssue) return;
  if (!settings_->InLotteryList(lot) || !SelectLottery(lot, false, false)) {
    platform::ShowWarning(U(kNotSupported), this);
    return;
  }
  QString file = commandLine_[2];
  file.replace('|', ' ');
  pending_ = {lot, commandLine_[1], file};
  UpdateLotteryButtons();
  if (lot == 10202) {
    emit importBetFile(lot, file);
    pending_ = {};
  }
}

bool TfrmMain::ListenForImports(const QString& serverName) {
  importServer_ = new QLocalServer(this);
  // Only processes of the same user may hand over a file.
  importServer_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(serverName);
  if (!importServer_->listen(serverName)) return false;
  connect(importServer_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = importServer_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (!s->canReadLine() && s->bytesAvailable() < 4096) return;
        const QString text = QString::fromUtf8(s->readLine(4096)).trimmed();
        HandleImportMessage(text);
        s->write("2\n");
        s->flush();
      });
    }
  });
  return true;
}

void TfrmMain::HandleImportMessage(const QString& text) {
  int lot = 0;
  QString file;
  for (const QString& pair : text.split(';', Qt::SkipEmptyParts)) {
    const int eq = pair.indexOf('=');
    if (eq < 0) continue;
    const QString key = pair.left(eq).trimmed();
    const QString value = pair.mid(eq + 1).trimmed();
    if (key == "lotid") lot = value.toInt();
    if (key == "filename") file = value;
  }
  if (lot == 3528) lot = 23528;
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (!SelectLottery(lot, true, false)) return;
  UpdateLotteryButtons();
  if (file.isEmpty()) return;
  pending_ = {lot, QString(), file};
  emit importBetFile(lot, file);
}

// ---------------------------------------------------------------- lottery

bool TfrmMain::DoLogin(const QString& user, const QString& password) {
  int code = -1;
  {
    platform::TBusyCursor busy;
    busy.Restore();  // the dialog is interactive
    code = g_loginRunner ? g_loginRunner(user, password) : ShowLogin(user, password, this);
  }
  if (code != 0) return false;
  btnUserLogin_->setText(U("刷新"));
  RefreshUserInfo();
  if (current_ > 0) SelectLottery(current_, false, true);
  TimerLoop_.start();
  RequestNotices();
  return true;
}

bool TfrmMain::SelectLotteryAtStart(int lot) {
  if (lot <= 0 || !settings_->InLotteryList(lot)) return false;
  current_ = lot;
  platform::TBusyCursor busy;
  LoadLottery(lot);
  ShowIssueArea(lot);
  RefreshDraw();
  return true;
}

void TfrmMain::LoadLottery(int lot) {
  comboLottery_ = lot;
  const int i = cbxLotType_->findData(lot);
  if (i >= 0) cbxLotType_->setCurrentIndex(i);
  lblLotName_->setText(settings_->LotteryName(lot));
  quick_ = TLotBuyBase::IsQuickLottery(lot);
  selectedQuick_ = -1;
  quickIssues_.clear();
  lotInfo_ = TLotInfoSet();
  LotteryInfo(lot, platform::DataFile("lottypeinfo.dat").toStdString(), lotInfo_);
}

void TfrmMain::ShowIssueArea(int lot) {
  tabKj_->setCurrentIndex(DrawPageOf(lot));
  LayoutIssueArea();
  pnlSlowIssue_->setVisible(!quick_);
  if (quick_) {
    RefreshQuickIssues();
  } else {
    RequestSlowIssues();
    lblSeconds_->setVisible(false);
    pnlStopSale_->setVisible(false);
  }
}

bool TfrmMain::SelectLottery(int lot, bool showMessage, bool force) {
  if (lot <= 0) return false;
  if (!settings_->InLotteryList(lot)) {
    if (showMessage) platform::ShowWarning(U(kNotSupported), this);
    return false;
  }
  if (!IsLoggedIn()) {
    const int previous = current_;
    const int previousIndex = cbxLotType_->currentIndex();
    current_ = lot;
    const int i = cbxLotType_->findData(lot);
    if (i >= 0) cbxLotType_->setCurrentIndex(i);
    if (!DoLogin()) {
      current_ = previous;
      cbxLotType_->setCurrentIndex(previousIndex);
      return false;
    }
  }
  if (force || lot != comboLottery_) {
    current_ = lot;
    platform::TBusyCursor busy;
    if (lot != comboLottery_) {
      LoadLottery(lot);
      lvwIssueQuick_->clear();
    }
    ShowIssueArea(lot);
    if (quick_ && lot == 22402) RefreshDraw();
    RefreshDraw();
    UpdateLotteryButtons();
  }
  return true;
}

void TfrmMain::SetIssueText(const QString& text) {
  lblIssue_->setText(text);
  FitIssueLabel();
}

void TfrmMain::FitIssueLabel() {
  // The issue sits in the blanks of the caption, right after its first
  // character; a long issue number gets a smaller font rather than being cut.
  lblIssueCaption_->ensurePolished();
  const QFontMetrics fm(lblIssueCaption_->font());
  const int x = fm.horizontalAdvance(lblIssueCaption_->text().left(1)) + 1;
  const int w = fm.horizontalAdvance(lblIssueCaption_->text().mid(1, 15)) - 2;
  QFont f = lblIssueCaption_->font();
  f.setBold(true);
  for (int px = 16; px >= 9; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(lblIssue_->text()) <= w) break;
  }
  lblIssue_->setFont(f);
  lblIssue_->setGeometry(x, 0, w, lblIssueCaption_->height());
}

void TfrmMain::UpdateLotteryButtons() {
  bool fixed = false;
  for (QPushButton* b : {btnLotSsc_, btnLotSsq_, btnLotDlc_, btnLotJxSsc_, btnLotKl123_}) {
    const bool on = b->property("tag").toInt() == current_ && !b->isHidden();
    b->setChecked(on);
    fixed = fixed || on;
  }
  btnLotOther_->setChecked(!fixed && current_ > 0);
  if (!fixed && current_ > 0) {
    btnLotOther_->setProperty("tag", current_);
    btnLotOther_->setText(settings_->LotteryName(current_) + U(" ▾"));
  } else {
    btnLotOther_->setText(U("其他彩种 ▾"));
  }
}

void TfrmMain::LayoutIssueArea() {
  ledQuickEndTime_->setVisible(quick_);
  lvwIssueQuick_->setVisible(quick_);
  pnlSlowFill_->setVisible(!quick_);
  lblSlowEndTime_->setVisible(!quick_);
  pnlSlowIssue_->setVisible(!quick_);
  lblIssueCaption_->setText(U(quick_ ? kCaptionQuick : kCaptionSlow));
  // lblIssue sits in the blanks of the caption, right after its first character.
  FitIssueLabel();
  if (quick_) {
    preClose_ = settings_->PreEndMinutes(current_);
    RecomputeTicks();
  } else {
    lblIssueCount_->setText("1");
    chkZhuiJia_->setVisible(current_ == 23529);
  }
  static const int kSyndicate[] = {11, 16, 18, 19, 41, 42};
  bool syndicate = false;
  for (int s : kSyndicate) syndicate = syndicate || s == current_;
  btnHeMai_->setVisible(syndicate);
  btnTrace_->setVisible(!syndicate);
  TimerChip_.start();
}

// ---------------------------------------------------------------- issues

void TfrmMain::RequestSlowIssues() {
  const QString no = TDmLot::ServiceLotteryNo(current_);
  if (no.isEmpty() || !Channel()) return;
  const int playType = current_ == 33 ? 1 : current_ == 35 ? 7 : 3;
  const QString body =
      QString("<trade lottype=\"%1\" playtype=\"%2\" expect=\"%3\" gettype=\"%4\" />")
          .arg(no)
          .arg(playType)
          .arg(QString())
          .arg(1);
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync("8201", body, current_, [self](const TServerReply& r) {
    if (self) self->OnSlowIssues(r);
  });
}

void TfrmMain::OnSlowIssues(const TServerReply& r) {
  if (!r.success || r.tag != current_) return;
  try {
    dm_->ParseIssueList(r.answerXml, current_ == 41);
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), this);
    return;
  }
  QStringList issues;
  for (const QString& line : dm_->IssueList()) issues << line.section('=', 0, 0);
  if (current_ == 42) issues.prepend(U("<全部>"));
  const QSignalBlocker block(cbxIssue_);
  cbxIssue_->clear();
  cbxIssue_->addItems(issues);
  if (cbxIssue_->count() == 0) {
    lblIssue_->clear();
    lblSlowEndTime_->clear();
    return;
  }
  if (!pending_.Empty()) {
    const int at = cbxIssue_->findText(pending_.issue);
    bool go = true;
    if (at >= 0) {
      cbxIssue_->setCurrentIndex(at);
    } else {
      cbxIssue_->setCurrentIndex(0);
      go =
          platform::AskYesNo(U("合买客户端不支持您要投注的彩票期号，要继续导入投注结果吗？"), this);
    }
    if (!go) return;
    IssueChanged();
    emit importBetFile(pending_.lotteryType, pending_.fileName);
    pending_ = {};
  }
  cbxIssue_->setCurrentIndex((current_ == 41 || current_ == 42) ? 0 : cbxIssue_->count() - 1);
  IssueChanged();
}

void TfrmMain::IssueChanged() {
  SetIssueText(cbxIssue_->currentText());
  ShowIssueDeadlines(cbxIssue_->currentText());
}

bool TfrmMain::ShowIssueDeadlines(const QString& issue) {
  const QStringList& list = dm_->IssueList();
  if (list.isEmpty()) return false;
  QString line;
  if (issue == "0") {
    line = list.first();
  } else {
    for (const QString& l : list)
      if (l.section('=', 0, 0) == issue) line = l;
  }
  if (line.isEmpty()) return false;
  const QString rest = line.mid(line.indexOf('=') + 1);
  QString end;
  for (const QString& part : rest.split(';'))
    if (part.startsWith("EndTime=")) end = part.mid(8);
  const QDateTime t = ReadAnswerTime(end);
  // A date before the tenth day of the epoch is no real deadline.
  if (t >= QDateTime(QDate(1970, 1, 11), QTime(0, 0)))
    lblSlowEndTime_->setText(t.toString("yyyy-MM-dd HH:mm"));
  else
    lblSlowEndTime_->clear();
  return true;
}

void TfrmMain::RefreshQuickIssues() {
  const QString no = TDmLot::ServiceLotteryNo(current_);
  if (no.isEmpty() || !Channel()) return;
  const QString body =
      QString("<trade lottype=\"%1\" playtype=\"%2\" expect=\"%3\" gettype=\"%4\" />")
          .arg(no, "3", QString())
          .arg(1);
  quickPending_ = true;
  QPointer<TfrmMain> self(this);
  const int tag = current_;
  Channel()->PostAsync("8201", body, tag, [self](const TServerReply& r) {
    if (self) self->OnQuickIssues(r);
  });
}

void TfrmMain::OnQuickIssues(const TServerReply& r) {
  quickPending_ = false;
  if (!r.success || r.tag != current_ || !quick_) return;
  TArrBaseIssue issues;
  try {
    if (!TDmLot::ParseQuickIssues(r.answerXml, &issues)) return;
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), this);
    return;
  }
  quickIssues_ = std::move(issues);
  FillQuickIssueList();
  CountdownTick(true);
}

void TfrmMain::FillQuickIssueList() {
  QSet<int> ticked;
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    if (it->checkState(0) == Qt::Checked) ticked << it->data(1, Qt::UserRole).toInt();
  }
  fillingList_ = true;
  lvwIssueQuick_->clear();
  for (const TBaseIssueRec& rec : quickIssues_) {
    auto* it = new QTreeWidgetItem(lvwIssueQuick_);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, ticked.contains(rec.issue) ? Qt::Checked : Qt::Unchecked);
    it->setText(1, IssueDisplayText(current_, rec.issue));
    it->setData(1, Qt::UserRole, rec.issue);
    it->setText(2, FromTimePoint(rec.endTime).toString("HH:mm"));
  }
  fillingList_ = false;
  RecomputeTicks();
}

QDateTime TfrmMain::ServiceTimeNow() {
  // One 8247 answer serves all comparisons of one pass over the issues.
  const QDateTime t = dm_->FetchServiceTime();
  return t.isValid() ? t : platform::TClock::Instance().ServiceNow();
}

void TfrmMain::RecomputeTicks() {
  if (!quick_) return;
  const QDateTime now = ServiceTimeNow();
  int count = 0;
  fillingList_ = true;
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount() && i < int(quickIssues_.size()); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    const QDateTime stop = FromTimePoint(quickIssues_[i].endTime).addSecs(-60LL * preClose_);
    const bool keep = it->checkState(0) == Qt::Checked && now < stop;
    it->setCheckState(0, keep ? Qt::Checked : Qt::Unchecked);
    if (keep) ++count;
  }
  fillingList_ = false;
  lblIssueCount_->setText(QString::number(count));
  ColourQuickRows(now);
}

void TfrmMain::ColourQuickRows(const QDateTime& now) {
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount() && i < int(quickIssues_.size()); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    const QDateTime stop = FromTimePoint(quickIssues_[i].endTime).addSecs(-60LL * preClose_);
    int bgr = 8947848;
    if (stop > now) bgr = it->checkState(0) == Qt::Checked ? 2237098 : 8921634;
    for (int c = 0; c < 3; ++c) it->setForeground(c, FromBgr(bgr));
  }
}

int TfrmMain::CurrentIssueIndex() const {
  if (quickIssues_.empty()) return -1;
  // Close times are the service's clock; comparing them with the machine's own
  // clock would pick a closed issue on a machine in another time zone.
  const QDateTime now = platform::TClock::Instance().ServiceNow();
  for (int i = 0; i < int(quickIssues_.size()); ++i)
    if (FromTimePoint(quickIssues_[i].endTime) > now) return i;
  return int(quickIssues_.size()) - 1;
}

int TfrmMain::FirstOpenIssue() {
  const QDateTime now = ServiceTimeNow();
  for (const TBaseIssueRec& r : quickIssues_)
    if (FromTimePoint(r.endTime).addSecs(-60LL * preClose_) > now) return r.issue;
  return 0;
}

int TfrmMain::FirstUnclosedIssue() {
  const QDateTime now = ServiceTimeNow();
  for (const TBaseIssueRec& r : quickIssues_)
    if (FromTimePoint(r.endTime) > now) return r.issue;
  return 0;
}

void TfrmMain::ScrollQuickList(const QDateTime& now) {
  int k = 0;
  for (int i = 0; i < int(quickIssues_.size()); ++i)
    if (FromTimePoint(quickIssues_[i].endTime) <= now) k = i;
  if (k > 1) --k;
  const int n = lvwIssueQuick_->topLevelItemCount();
  if (n == 0) return;
  k = std::min(k, n - 1);
  lvwIssueQuick_->scrollToItem(lvwIssueQuick_->topLevelItem(k), QAbstractItemView::PositionAtTop);
}

void TfrmMain::CountdownTick(bool direct) {
  platform::TClock& clock = platform::TClock::Instance();
  lblCurTime_->setText(clock.Now().toString("yyyy-MM-dd HH:mm:ss"));
  if (!quick_ || quickIssues_.empty()) return;
  const int i = CurrentIssueIndex();
  if (i != selectedQuick_ || direct) {
    selectedQuick_ = i;
    SetIssueText(IssueDisplayText(current_, quickIssues_[i].issue));
    tickCount_ = 0;
    TimerKaiJiang_.start();
    ScrollQuickList(clock.ServiceNow());
  }
  const TBaseIssueRec& rec = quickIssues_[selectedQuick_];
  const TCountdownView view =
      CountdownAt(FromTimePoint(rec.endTime), FromTimePoint(rec.officialEndTime),
                  clock.ServiceNow(), preClose_, QString::fromStdString(rec.saleFlag));
  ledQuickEndTime_->setText(view.led);
  pnlStopSale_->setVisible(view.stopped);
  ledQuickEndTime_->setVisible(!view.stopped);
  if (view.stopped) return;
  ++tickCount_;
  const QString caption = U(view.afterClose ? kCaptionAfter : kCaptionQuick);
  if (lblIssueCaption_->text() != caption) {
    lblIssueCaption_->setText(caption);
    FitIssueLabel();
  }
  lblSeconds_->setVisible(view.afterClose);
  ledQuickEndTime_->setFixedWidth(view.ledWidth == 144 ? 144 : 72);
  if (view.refetch && !quickPending_) RefreshQuickIssues();
  if (current_ == 22402 && tickCount_ == randomDrawCheck_) RefreshDraw();
}

void TfrmMain::RefreshDraw() {
  // The draw panels and their refresh belong to the draw part of the window;
  // until it is there the refresh has nothing to fill.
}

// ---------------------------------------------------------------- user

void TfrmMain::RefreshUserInfo(bool announce) {
  if (!IsLoggedIn()) {
    lblUserName_->setText(U("<未登录>"));
    lblUserBalance_->setText("-");
    lblBonus_->setText("-");
    return;
  }
  const TUserBaseInfo& u = UserBaseInfo();
  lblUserName_->setText(u.userName);
  if (!Channel()) return;
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync("8224",
                       QString("<user username=\"%1\" password=\"%2\" />")
                           .arg(XmlAttr(u.userName), XmlAttr(u.password)),
                       0, [self](const TServerReply& r) {
                         if (self) self->OnBalance(r);
                       });
  Channel()->PostAsync("8230",
                       QString("<Query username=\"%1\" password=\"%2\" date=\"%3\" />")
                           .arg(XmlAttr(u.userName), XmlAttr(u.password),
                                platform::TClock::Instance().Now().toString("yyyy-MM-dd")),
                       0, [self](const TServerReply& r) {
                         if (self) self->OnDayAmount(r);
                       });
  if (announce) platform::ShowInfo(U("您的帐户信息已经刷新完毕，感谢使用！"), this);
}

void TfrmMain::OnBalance(const TServerReply& r) {
  qint64 balance = 0;
  if (r.success) {
    balance = qRound64(MoneyOf(r.answerXml) * 10000);
  }
  UserBaseInfo().balance = balance;
  lblUserBalance_->setText(QString::number(balance / 10000.0, 'f', 2));
}

void TfrmMain::OnDayAmount(const TServerReply& r) {
  double amount = 0;
  if (r.success) {
    amount = MoneyOf(r.answerXml);
  }
  UserBaseInfo().dayAmount = qRound64(amount * 10000);
  lblBonus_->setText(QString::number(amount, 'g', 15));
}

void TfrmMain::RequestNotices() {
  if (!Channel()) return;
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync("8229", "<Query softID=\"721\"/>", 0, [self](const TServerReply& r) {
    if (self) self->OnNotices(r);
  });
}

void TfrmMain::OnNotices(const TServerReply& r) {
  if (!r.success) return;
  QString text;
  try {
    TDmLot::NoticeText(r.answerXml, &text);
  } catch (const std::exception&) {
    return;
  }
  notices_ = text.split("\r\n");
  if (!notices_.isEmpty() && !notices_.first().isEmpty()) msAd_->setText(notices_.first());
}

// ---------------------------------------------------------------- timers

void TfrmMain::tmr1Timer() {
  if (!IsLoggedIn() || !Channel()) return;
  const TUserBaseInfo& u = UserBaseInfo();
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync("8224",
                       QString("<user username=\"%1\" password=\"%2\" />")
                           .arg(XmlAttr(u.userName), XmlAttr(u.password)),
                       0, [self](const TServerReply& r) {
                         if (self) self->OnBalance(r);
                       });
}

void TfrmMain::TimerOnceTimer() {
  if (!IsLoggedIn()) return;
  TimerOnce_.stop();
  // The start-up report and the update check are sent by the update part of
  // the client, which is not built yet.
}

void TfrmMain::TimerLoopTimer() {
  TimerLoop_.setInterval(1800000);
  // The pop-up message check belongs to the notices part of the client.
}

void TfrmMain::closeEvent(QCloseEvent* e) {
  if (!platform::AskYesNo(U("确实要退出 [") + AppName() + U("] 吗？"), this)) {
    e->ignore();
    return;
  }
  TimerChip_.stop();
  tmr1_.stop();
  TimerLoop_.stop();
  TimerOnce_.stop();
  TimerKaiJiang_.stop();
  e->accept();
}

}  // namespace app
