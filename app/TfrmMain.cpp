/*
 * Runs the main window: choice of lottery, issues on sale, countdown, draws, login and account
 * figures. SelectLottery asks for a login when needed, loads the lottery, shows its issue area and
 * requests the issues. Requests go through Channel() and their answers come back to the On...
 * methods; an issue list tagged with a lottery other than current_ is dropped. A one-second timer
 * moves the countdown and may fetch issues again, a five-second one asks for the balance and a
 * one-minute one corrects the service clock.
 */
#include "app/TfrmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "app/AppSettings.h"
#include "app/CommandChannel.h"
#include "app/Countdown.h"
#include "app/ImportListener.h"
#include "app/MachineAddress.h"
#include "app/StyleSheet.h"
#include "app/TUserBaseInfo.h"
#include "app/TfraChartLinks.h"
#include "app/TfrmConfig.h"
#include "app/TfrmLogin.h"
#include "app/Version.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"

namespace app {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kVersion = kClientVersion;
const char* const kNotSupported = "对不起，系统当前不支持该彩票玩法！";

// When set, DoLogin calls this in place of the login dialog; it follows the same convention, 0 for
// a successful login.
std::function<int(const QString&, const QString&)> g_loginRunner;

// The parsed answer of an asynchronous reply.
protocol::TAnswerDoc AnswerOf(const TServerReply& r) {
  return protocol::ParseAnswer(r.answerXml.toStdString());
}

// The money amount of a successful balance answer (1/10000 yuan); 0 otherwise.
qint64 MoneyOf(const TServerReply& r) {
  if (!r.success) return 0;
  try {
    return protocol::MoneyAmount(protocol::AnswerRoot(AnswerOf(r)));
  } catch (const protocol::AnswerError&) {
    return 0;
  }
}

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

int DrawPageOf(int lot) { return static_cast<int>(::DrawPageOf(lot)); }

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
  TMachineAddressProbe::TakeInto(UserBaseInfo());
  BuildUi();
  auto* rng = QRandomGenerator::global();
  // Gives 20 to 279. CountdownTick refreshes the draw when its count for an issue reaches this
  // number, so windows started together ask at different moments.
  randomDrawCheck_ = 20 + static_cast<int>(rng->bounded(260));
  ticketSeed_ = static_cast<int>(rng->bounded(100000));
  // A starting value; LayoutIssueArea puts in the lottery's own minutes when a quick lottery is
  // shown.
  issueArea_->SetPreCloseMinutes(1);
  quick_ = false;

  // The timers are members; as children too, tests find them by name.
  for (QTimer* t : {&TimerChip_, &tmr1_, &tmrServiceTime_}) t->setParent(this);
  // Members are destroyed before the base class deletes its children, and a dying timer takes
  // itself off its parent's list, so having a parent does not get it deleted twice.
  TimerChip_.setObjectName("TimerChip");
  // Not started here like the other two: LayoutIssueArea starts it when a lottery is laid out.
  TimerChip_.setInterval(1000);
  connect(&TimerChip_, &QTimer::timeout, this, [this] { CountdownTick(false); });
  tmr1_.setObjectName("tmr1");
  tmr1_.setInterval(5000);
  connect(&tmr1_, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
  tmr1_.start();
  tmrServiceTime_.setObjectName("tmrServiceTime");
  tmrServiceTime_.setInterval(60000);
  connect(&tmrServiceTime_, &QTimer::timeout, this, &TfrmMain::RefreshServiceTime);
  tmrServiceTime_.start();
  // The pop-up message check and the start-up report get their timers with
  // the parts of the client that fill them.
}

TfrmMain::~TfrmMain() = default;

QString TfrmMain::AppName() const { return settings_->AppName(); }

// ---------------------------------------------------------------- layout

void TfrmMain::BuildUi() {
  setStyleSheet(ClientStyleSheet());

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 6);
  v->setSpacing(0);
  v->addWidget(BuildHeader());
  v->addWidget(BuildLotteryBar());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(10, 10, 10, 6);
  body->setSpacing(10);
  issueArea_ = new TfraIssueArea(this);
  // The label and the combo come from the issue area; the slow-issue methods below write to them
  // directly.
  lblSlowEndTime_ = issueArea_->SlowEndTimeLabel();
  cbxIssue_ = issueArea_->IssueCombo();
  connect(issueArea_, &TfraIssueArea::slowIssueChanged, this, [this] { IssueChanged(); });
  connect(issueArea_, &TfraIssueArea::tickClicked, this, [this] { RecomputeTicks(); });
  // Needs the finished issueArea_ and must exist before the menu below attaches its commands. It
  // asks for the lottery through the callback, so it sees the value of current_ at the moment of
  // the call.
  draws_ = new TDrawRefresh(
      dm_, issueArea_, [this] { return current_; }, this);
  connect(draws_, &TDrawRefresh::drawsShown, this, &TfrmMain::drawsShown);
  connect(draws_, &TDrawRefresh::drawBoardRequested, this, &TfrmMain::drawBoardRequested);
  connect(draws_, &TDrawRefresh::localTrendRequested, this, &TfrmMain::localTrendRequested);
  body->addWidget(issueArea_, 0);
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
  draws_->AttachCommands(menuBar()->addMenu(U("开奖(&K)")), issueArea_->ChartLinks(),
                         [this] { return settings_->WebRoot(); });
  QAction* quit = sys->addAction(U("退出(&Q)"));
  // close() runs through closeEvent, so leaving by the menu asks the same question as closing the
  // window.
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
  // Keeps the label from reading markup into a user name.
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
    // The tag ties a button to its lottery number; the click handler selects by it and
    // UpdateLotteryButtons compares it with current_.
    b->setProperty("tag", tag);
    h->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, b] {
      SelectLottery(b->property("tag").toInt(), true, false);
      // The click has already toggled the checkable button. Running this even after a refused
      // choice puts the marks back to the lottery on show.
      UpdateLotteryButtons();
    });
    return b;
  };
  btnLotSsc_ = make("btnLotSsc", "重庆时时彩", kLotSsc);
  btnLotSsq_ = make("btnLotSsq", "双色球", kLotSsq);
  btnLotDlc_ = make("btnLotDlc", "11选5", kLotDlc);
  btnLotJxSsc_ = make("btnLotJxSsc", "江西时时彩", kLotJxSsc);
  btnLotKl123_ = make("btnLotKl123", "快乐123", kLotKl123);
  btnLotOther_ = new QPushButton(U("其他彩种 ▾"), bar);
  btnLotOther_->setObjectName("btnLotOther");
  btnLotOther_->setCheckable(true);
  h->addWidget(btnLotOther_);
  cbxLotType2_ = new QComboBox(bar);
  cbxLotType2_->setObjectName("cbxLotType2");
  // One pixel wide because the combo just lends its pop-up list to btnLotOther_; the list needs a
  // minimum width of its own for that reason.
  cbxLotType2_->setFixedWidth(1);
  cbxLotType2_->view()->setMinimumWidth(170);
  h->addWidget(cbxLotType2_);
  connect(btnLotOther_, &QPushButton::clicked, this, [this] {
    // The click toggled the mark, and the user may leave the list without choosing, so the mark is
    // put right before it opens.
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
  // activated is raised by the user's choice and not by setCurrentIndex, so moving the combo from
  // code does not select a lottery again.
  connect(cbxLotType_, &QComboBox::activated, this, [this](int i) {
    if (!SelectLottery(cbxLotType_->itemData(i).toInt(), true, false)) {
      // After a refusal or a cancelled login the combo returns to the lottery that is loaded.
      // findData gives -1 when that one is not listed, and the combo is then left as it is.
      const int back = cbxLotType_->findData(comboLottery_);
      if (back >= 0) cbxLotType_->setCurrentIndex(back);
    }
    UpdateLotteryButtons();
  });
  return bar;
}

QWidget* TfrmMain::BuildCenter() {
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(10);
  // The bet-entry window of the current lottery and the bet list are put
  // here by the betting part of the client.
  pnlChipHost_ = new QFrame(w);
  pnlChipHost_->setObjectName("pnlChipHost");
  (new QVBoxLayout(pnlChipHost_))->setContentsMargins(0, 0, 0, 0);
  v->addWidget(pnlChipHost_, 3);

  pnlChipList_ = new QFrame(w);
  pnlChipList_->setObjectName("pnlChipList");
  (new QVBoxLayout(pnlChipList_))->setContentsMargins(0, 0, 0, 0);
  v->addWidget(pnlChipList_, 2);
  return w;
}

// ---------------------------------------------------------------- start-up

void TfrmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Show events are repeated when a hidden window comes back; the start-up work must run once.
  if (firstShown_) return;
  firstShown_ = true;
  FirstShow();
}

void TfrmMain::FirstShow() {
  const QString name = AppName();
  setWindowTitle(name + " v" + kVersion);
  QString title = name;
  // The word is cut from the heading alone, all five characters of it; the window title set above
  // keeps the full name.
  const int q = title.indexOf("Qelvo");
  if (q >= 0) title.remove(q, 5);
  lblAppTitle_->setText(title);
  msAd_->setText(U("欢迎使用《") + name + U("》，祝您早中大奖！"));

  if (QScreen* screen = this->screen()) {
    const QRect avail = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int x = avail.x() + (avail.width() - frame.width()) / 2;
    int y = avail.y() + (avail.height() - frame.height()) / 2;
    // A window within 12 pixels of the available height goes to the top edge. With 768 available
    // and a frame of 760, centring would put it 4 pixels down; it is put at 0 below the edge.
    if (frame.height() >= avail.height() - 12) y = avail.y();
    move(x, y);
  }

  cbxLotType_->clear();
  cbxLotType2_->clear();
  // Both combos carry the lottery number as item data, which the handlers read back. Filling them
  // moves the current index but raises no activated, so nothing gets selected here.
  for (const TLotteryEntry& e : settings_->LotteryList()) {
    cbxLotType_->addItem(e.name, e.lotteryType);
    cbxLotType2_->addItem(e.name, e.lotteryType);
  }
  btnLotJxSsc_->setVisible(settings_->InLotteryList(kLotJxSsc));
  btnLotKl123_->setVisible(settings_->InLotteryList(kLotKl123));

  // kLotDlc is preferred to kLotSsc; with neither in the list, start stays 0 and no lottery is
  // opened at this point.
  int start = 0;
  if (settings_->InLotteryList(kLotDlc))
    start = kLotDlc;
  else if (settings_->InLotteryList(kLotSsc))
    start = kLotSsc;
  if (start) SelectLotteryAtStart(start);
  UpdateLotteryButtons();

  lblCorpInfo_->setText(settings_->CorpInfo());
  lblAgentInfo_->setText(settings_->AgentInfo());
  RefreshUserInfo();
  // Comes last because it may open the login dialog and select a lottery, for which the combos
  // must be filled.
  HandleCommandLineImport();
}

void TfrmMain::HandleCommandLineImport() {
  if (commandLine_.size() < 3) return;
  if (!IsLoggedIn() && !DoLogin()) return;
  bool okLot = false, okIssue = false;
  const int lot = commandLine_[0].toInt(&okLot);
  // Just tests that the issue is a number. The text itself is kept, since OnSlowIssues looks it up
  // among the combo's entries.
  commandLine_[1].toLongLong(&okIssue);
  if (!okLot || !okIssue) return;
  if (!settings_->InLotteryList(lot) || !SelectLottery(lot, false, false)) {
    platform::ShowWarning(U(kNotSupported), this);
    return;
  }
  QString file = commandLine_[2];
  // A bar in the argument stands for a space: "my|bets.txt" becomes "my bets.txt".
  file.replace('|', ' ');
  // Left for OnSlowIssues, which takes it when an issue list arrives and can then select the issue
  // before the import.
  pending_ = {lot, commandLine_[1], file};
  UpdateLotteryButtons();
  // These lotteries do not wait for an issue list. Clearing pending_ afterwards keeps OnSlowIssues
  // from importing the same file again.
  if (HasLotFlag(lot, kLotImportAtOnce)) {
    emit importBetFile(lot, file);
    pending_ = {};
  }
}

bool TfrmMain::ListenForImports(const QString& serverName) {
  importListener_ = new TImportListener(this);
  connect(importListener_, &TImportListener::handedOver, this, &TfrmMain::HandleImportMessage);
  return importListener_->Listen(serverName);
}

void TfrmMain::HandleImportMessage(const QString& text) {
  const THandOver handOver = ParseHandOver(text);
  const int lot = handOver.lotteryType;
  const QString& file = handOver.fileName;
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (!SelectLottery(lot, true, false)) return;
  UpdateLotteryButtons();
  // A hand-over without a file just brings the window forward and selects the lottery.
  if (file.isEmpty()) return;
  // Imported here and now; a hand-over is no pending import, which the next
  // issue list would import a second time.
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
  // SelectLottery sets current_ before it asks for the login, so this may load a lottery that was
  // just chosen; force makes it ask for the issues again even when the lottery is unchanged. The
  // login must have made IsLoggedIn true by now, or the nested call would ask for it once more.
  if (current_ > 0) SelectLottery(current_, false, true);
  RequestNotices();
  return true;
}

// Opens a lottery without the login that SelectLottery insists on, so the window has something to
// show before anybody has logged in.
bool TfrmMain::SelectLotteryAtStart(int lot) {
  if (lot <= 0 || !settings_->InLotteryList(lot)) return false;
  current_ = lot;
  platform::TBusyCursor busy;
  LoadLottery(lot);
  ShowIssueArea(lot);
  emit lotteryChanged(lot);
  RefreshDraw();
  return true;
}

void TfrmMain::LoadLottery(int lot) {
  // Names the lottery whose data is loaded. current_ can run ahead of it while a login is asked
  // for, which is why SelectLottery compares with this one.
  comboLottery_ = lot;
  const int i = cbxLotType_->findData(lot);
  if (i >= 0) cbxLotType_->setCurrentIndex(i);
  issueArea_->SetLotteryName(settings_->LotteryName(lot));
  // Set before ShowIssueArea runs, which chooses the layout and the kind of issue request by it.
  quick_ = TLotBuyBase::IsQuickLottery(lot);
  // With the list empty, RefreshQuickIssues treats its request as the first fetch and waits for a
  // connection.
  issueArea_->ClearQuickIssues();
  draws_->LotteryChanged(lot);
  refetch_.Reset();
  // Starts from a blank set, so nothing of the previous lottery stays behind if the file yields no
  // entry for this one.
  lotInfo_ = TLotInfoSet();
  LotteryInfo(lot, platform::DataFile("lottypeinfo.dat").toStdString(), lotInfo_);
}

void TfrmMain::ShowIssueArea(int lot) {
  issueArea_->ShowDrawPage(DrawPageOf(lot));
  LayoutIssueArea();
  // Quick lotteries count down over a list of issues; the others offer their issues in the combo
  // with an end time, so the quick display is hidden for them.
  if (quick_) {
    RefreshQuickIssues();
  } else {
    RequestSlowIssues();
    issueArea_->HideQuickState();
  }
}

// Returns true when the lottery is the current one on return, also when it was on show already and
// nothing had to be reloaded. It returns false for a number that is not in the list and for a
// cancelled login.
bool TfrmMain::SelectLottery(int lot, bool showMessage, bool force) {
  if (lot <= 0) return false;
  if (!settings_->InLotteryList(lot)) {
    if (showMessage) platform::ShowWarning(U(kNotSupported), this);
    return false;
  }
  if (!IsLoggedIn()) {
    const int previous = current_;
    const int previousIndex = cbxLotType_->currentIndex();
    // Set before the login because DoLogin reloads current_: the new lottery is then loaded inside
    // the login and the test further down finds no work left. When the login fails, current_ and
    // the combo both go back.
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
    // Taken before LoadLottery, which sets comboLottery_ to lot; later the comparison would be
    // false every time and lotteryChanged would not be emitted.
    const bool changed = lot != comboLottery_;
    if (changed) LoadLottery(lot);
    ShowIssueArea(lot);
    if (changed) emit lotteryChanged(lot);
    if (quick_ && HasLotFlag(lot, kLotRandomDrawTick)) RefreshDraw();
    RefreshDraw();
    UpdateLotteryButtons();
  }
  return true;
}

void TfrmMain::UpdateLotteryButtons() {
  bool fixed = false;
  for (QPushButton* b : {btnLotSsc_, btnLotSsq_, btnLotDlc_, btnLotJxSsc_, btnLotKl123_}) {
    // isHidden is true for a button hidden on purpose, while isVisible would be false for them all
    // until the window itself is on screen. A lottery whose button is hidden falls to the "other"
    // button.
    const bool on = b->property("tag").toInt() == current_ && !b->isHidden();
    b->setChecked(on);
    fixed = fixed || on;
  }
  // When no fixed button matches, this one stands for the current lottery and takes over its name
  // and number.
  btnLotOther_->setChecked(!fixed && current_ > 0);
  if (!fixed && current_ > 0) {
    btnLotOther_->setProperty("tag", current_);
    btnLotOther_->setText(settings_->LotteryName(current_) + U(" ▾"));
  } else {
    btnLotOther_->setText(U("其他彩种 ▾"));
  }
}

void TfrmMain::LayoutIssueArea() {
  issueArea_->LayOut(current_, quick_);
  issueArea_->ChartLinks()->SetLottery(current_);
  if (quick_) {
    // The minutes go in before the ticks are worked out again, so the layout does not start with
    // those of the previous lottery.
    issueArea_->SetPreCloseMinutes(settings_->PreEndMinutes(current_));
    RecomputeTicks();
  }
  // Slow lotteries need this timer too, since it moves the clock label; on a running timer start()
  // begins the second anew.
  TimerChip_.start();
}

// ---------------------------------------------------------------- issues

void TfrmMain::RequestSlowIssues() {
  const QString no = TDmLot::ServiceLotteryNo(current_);
  if (no.isEmpty() || !Channel()) return;
  const QString body = QString::fromStdString(protocol::commands::OpenIssues(
      Std(no), protocol::commands::MainWindowIssuePlayType(current_), "", 1));
  // The answer may come after the window is gone; the guarded pointer is null by then and the
  // callback does nothing.
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync(
      "8201", body, current_,
      [self](const TServerReply& r) {
        if (self) self->OnSlowIssues(r);
      },
      this);
}

void TfrmMain::OnSlowIssues(const TServerReply& r) {
  // The tag is the lottery the request was made for. A list that arrives after the user has moved
  // on would fill the combo with foreign issues.
  if (!r.success || r.tag != current_) return;
  try {
    dm_->ParseIssueList(protocol::AnswerRoot(AnswerOf(r)), HasLotFlag(current_, kLotMatchIssues));
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), this);
    return;
  }
  QStringList issues;
  for (const TSlowIssueRec& rec : dm_->IssueList()) issues << QString::fromStdString(rec.issueNo);
  if (IsOddsLottery(current_) && !HasLotFlag(current_, kLotMatchIssues))
    issues.prepend(U("<全部>"));
  // Holds until the method returns, so refilling the combo and moving its index do not set off the
  // change handling midway. IssueChanged is called by hand once the choice stands.
  const QSignalBlocker block(cbxIssue_);
  cbxIssue_->clear();
  cbxIssue_->addItems(issues);
  if (cbxIssue_->count() == 0) {
    issueArea_->SetIssueText(QString());
    lblSlowEndTime_->clear();
    return;
  }
  if (!pending_.Empty()) {
    // Taken before the question: another issue list arriving while it is asked
    // finds nothing to import.
    const TPendingImport taken = std::exchange(pending_, TPendingImport());
    // An issue that is on sale is selected without a question. For one that is not, the first
    // entry is chosen and the user decides whether the import goes on.
    const int at = cbxIssue_->findText(taken.issue);
    bool go = true;
    if (at >= 0) {
      cbxIssue_->setCurrentIndex(at);
    } else {
      cbxIssue_->setCurrentIndex(0);
      go =
          platform::AskYesNo(U("合买客户端不支持您要投注的彩票期号，要继续导入投注结果吗？"), this);
    }
    if (!go) {
      if (pending_.Empty()) pending_ = taken;  // "no" keeps it for the next list
      return;
    }
    // Runs before the import signal, so a receiver finds the issue text and deadlines of the
    // chosen entry in place.
    IssueChanged();
    emit importBetFile(taken.lotteryType, taken.fileName);
  }
  // With five entries, an odds lottery starts on index 0 and another lottery on index 4.
  cbxIssue_->setCurrentIndex(IsOddsLottery(current_) ? 0 : cbxIssue_->count() - 1);
  IssueChanged();
}

void TfrmMain::IssueChanged() {
  issueArea_->SetIssueText(cbxIssue_->currentText());
  ShowIssueDeadlines(cbxIssue_->currentText());
}

bool TfrmMain::ShowIssueDeadlines(const QString& issue) {
  // No deadlines of another issue may outlive the choice of this one.
  saleDeadlines_ = SaleDeadlines{};
  const TArrSlowIssue& list = dm_->IssueList();
  if (list.empty()) return false;
  const TSlowIssueRec* rec = nullptr;
  // "0" stands for the first record in the list. Other texts must equal an issue number; as the
  // loop runs to the end, the last of several equal records is taken.
  if (issue == "0") {
    rec = &list.front();
  } else {
    for (const TSlowIssueRec& r : list)
      if (QString::fromStdString(r.issueNo) == issue) rec = &r;
  }
  if (!rec) return false;
  saleDeadlines_ = protocol::ParseSaleDeadlines(rec->deadlinesText);
  // A missing end time becomes an invalid QDateTime, which fails the test below and clears the
  // label, as does a time such as 1970-01-05.
  const QDateTime t = saleDeadlines_.EndTime ? FromTimePoint(*saleDeadlines_.EndTime) : QDateTime();
  // A date before the tenth day of the epoch is no real deadline.
  if (t.isValid() && t >= QDateTime(QDate(1970, 1, 11), QTime(0, 0)))
    lblSlowEndTime_->setText(t.toString("yyyy-MM-dd HH:mm"));
  else
    lblSlowEndTime_->clear();
  return true;
}

void TfrmMain::RefreshQuickIssues() {
  const QString no = TDmLot::ServiceLotteryNo(current_);
  if (no.isEmpty() || !Channel()) return;
  const QString body =
      QString::fromStdString(protocol::commands::OpenIssuesOfPlay(Std(no), "3", "", 1));
  QPointer<TfrmMain> self(this);
  const int tag = current_;
  auto onIssues = [self](const TServerReply& r) {
    if (self) self->OnQuickIssues(r);
  };
  // The countdown asks again while a list is shown, so a refresh skips when no
  // connection is free; the first fetch of a lottery waits for one. Only a
  // request that went out is awaited: a skipped one must not stop the
  // countdown from asking again.
  if (QuickIssues().empty()) {
    Channel()->PostAsync("8201", body, tag, onIssues, this);
    quickPending_ = true;
  } else {
    quickPending_ = Channel()->TryPostAsync("8201", body, tag, onIssues, this);
  }
}

void TfrmMain::OnQuickIssues(const TServerReply& r) {
  // Cleared before the checks, so a failed or outdated answer also leaves the countdown free to
  // ask again.
  quickPending_ = false;
  // quick_ is tested along with the tag, because a quick list has no place in the window of a slow
  // lottery.
  if (!r.success || r.tag != current_ || !quick_) return;
  TArrBaseIssue issues;
  try {
    const protocol::TAnswerDoc doc = AnswerOf(r);
    if (!protocol::AnswerRoot(doc)) return;
    issues = protocol::ParseQuickIssues(protocol::AnswerRoot(doc));
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), this);
    return;
  }
  issueArea_->SetQuickIssues(current_, std::move(issues));
  // Shows the new list at once; the timer would take up to a second to get there.
  CountdownTick(true);
}

QDateTime TfrmMain::ServiceTimeNow() {
  // The clock offset is kept fresh by tmrServiceTime: asking the service at
  // each comparison would block the window on the network.
  return platform::TClock::Instance().ServiceNow();
}

void TfrmMain::RefreshServiceTime() {
  if (!Channel()) return;
  QPointer<TfrmMain> self(this);
  // A timer's request: with no free connection it is skipped, and the offset
  // stays as it is until the next minute.
  Channel()->TryPostAsync(
      "8247", QString::fromStdString(protocol::commands::ServerTime()), 0,
      [self](const TServerReply& r) {
        if (self) self->OnServiceTime(r);
      },
      this);
}

void TfrmMain::OnServiceTime(const TServerReply& r) {
  if (!r.success) return;
  try {
    dm_->ApplyOffsets(protocol::AnswerRoot(AnswerOf(r)));
  } catch (const protocol::AnswerError&) {
    // A garbled time answer leaves the offsets as they are until the next one.
  }
}

void TfrmMain::RecomputeTicks() {
  if (!quick_) return;
  issueArea_->RecomputeTicks(ServiceTimeNow());
}

int TfrmMain::CurrentIssueIndex() const {
  // Close times are the service's clock; comparing them with the machine's own
  // clock would pick a closed issue on a machine in another time zone.
  return issueArea_->CurrentIssueIndex(platform::TClock::Instance().ServiceNow());
}

int TfrmMain::FirstOpenIssue() { return issueArea_->FirstOpenIssue(ServiceTimeNow()); }

int TfrmMain::FirstUnclosedIssue() { return issueArea_->FirstUnclosedIssue(ServiceTimeNow()); }

// direct tells CountdownStep that the call comes from a newly arrived list and not from the timer.
void TfrmMain::CountdownTick(bool direct) {
  platform::TClock& clock = platform::TClock::Instance();
  // The clock label moves for every lottery; what follows the next test concerns quick ones.
  lblCurTime_->setText(clock.Now().toString("yyyy-MM-dd HH:mm:ss"));
  if (!quick_) return;
  // One reading serves the whole tick, so the closed marks, the countdown and the refetch test
  // agree on the time.
  const QDateTime now = clock.ServiceNow();
  // Issues pass their stop time between clicks too.
  issueArea_->RecomputeTicks(now);
  const TCountdownStep step = issueArea_->CountdownStep(direct, now);
  // The lines below index the quick list by the selected issue, so they depend on an issue being
  // shown.
  if (!step.shown) return;
  if (step.issueChanged) {
    // The count starts over with each issue, which gives every issue its own random draw check.
    tickCount_ = 0;
    // The issue selected before has closed when another one took its place.
    const int selectedIssue = QuickIssues()[SelectedQuickIssue()].issue;
    // A change can be reported though the number is the same: previous 57 and selected 57 pass 0,
    // meaning that nothing closed, while 57 followed by 58 passes 57.
    draws_->SelectedIssueChanged(step.previousIssue != selectedIssue ? step.previousIssue : 0);
  }
  if (step.stopped) return;
  ++tickCount_;
  // Three conditions must hold: the step asks for new issues, no request is under way, and
  // refetch_ finds one due for this issue at this time. Without the second, each tick could post
  // another request before the first was answered.
  if (step.refetch && !quickPending_ &&
      refetch_.Due(QuickIssues()[SelectedQuickIssue()].issue, now))
    RefreshQuickIssues();
  // Tested for equality, so the refresh happens once per issue: with randomDrawCheck_ at 45, on
  // the 45th counted tick.
  if (HasLotFlag(current_, kLotRandomDrawTick) && tickCount_ == randomDrawCheck_) RefreshDraw();
}

void TfrmMain::RefreshDraw() { draws_->Refresh(); }

// ---------------------------------------------------------------- user

void TfrmMain::RefreshUserInfo(bool announce) {
  if (!IsLoggedIn()) {
    lblUserName_->setText(U("<未登录>"));
    lblUserBalance_->setText("-");
    lblBonus_->setText("-");
    return;
  }
  const TUserBaseInfo& u = UserBaseInfo();
  // The name is known and shown at once. Balance and day amount are two separate requests that
  // fill their labels as each answer arrives, in either order.
  lblUserName_->setText(u.userName);
  if (!Channel()) return;
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync(
      "8224", QString::fromStdString(protocol::commands::Balance(Std(u.userName), Std(u.password))),
      0,
      [self](const TServerReply& r) {
        if (self) self->OnBalance(r);
      },
      this);
  Channel()->PostAsync(
      "8230",
      QString::fromStdString(protocol::commands::DayBalance(
          Std(u.userName), Std(u.password),
          Std(platform::TClock::Instance().Now().toString("yyyy-MM-dd")))),
      0,
      [self](const TServerReply& r) {
        if (self) self->OnDayAmount(r);
      },
      this);
  if (announce) platform::ShowInfo(U("您的帐户信息已经刷新完毕，感谢使用！"), this);
}

void TfrmMain::OnBalance(const TServerReply& r) { ShowBalance(MoneyOf(r)); }

void TfrmMain::ShowBalance(qint64 balance) {
  UserBaseInfo().balance = balance;
  // Amounts are whole numbers of 1/10000 yuan: 123456 is shown as 12.35.
  lblUserBalance_->setText(QString::number(balance / 10000.0, 'f', 2));
}

void TfrmMain::OnDayAmount(const TServerReply& r) {
  const qint64 amount = MoneyOf(r);
  UserBaseInfo().dayAmount = amount;
  // Up to 15 significant digits and no padding, unlike the balance: 123456 is shown as 12.3456 and
  // 50000 as 5.
  lblBonus_->setText(QString::number(amount / 10000.0, 'g', 15));
}

void TfrmMain::RequestNotices() {
  if (!Channel()) return;
  QPointer<TfrmMain> self(this);
  Channel()->PostAsync(
      "8229", QString::fromStdString(protocol::commands::Notices(true)), 0,
      [self](const TServerReply& r) {
        if (self) self->OnNotices(r);
      },
      this);
}

void TfrmMain::OnNotices(const TServerReply& r) {
  if (!r.success) return;
  QString text;
  try {
    const protocol::TAnswerDoc doc = AnswerOf(r);
    if (!protocol::AnswerRoot(doc)) return;
    text = QString::fromStdString(protocol::NoticeText(protocol::AnswerRoot(doc)));
  } catch (const std::exception&) {
    return;
  }
  // split gives at least one entry even for an empty text. An empty first line leaves msAd_ with
  // what it showed before.
  notices_ = text.split("\r\n");
  if (!notices_.isEmpty() && !notices_.first().isEmpty()) msAd_->setText(notices_.first());
}

// ---------------------------------------------------------------- timers

void TfrmMain::tmr1Timer() {
  // The balance request carries the user's name and password, so there is nothing to ask before a
  // login.
  if (!IsLoggedIn() || !Channel()) return;
  draws_->Probe();
  const TUserBaseInfo& u = UserBaseInfo();
  QPointer<TfrmMain> self(this);
  // A tick skips when every connection is taken; the next one asks again.
  Channel()->TryPostAsync(
      "8224", QString::fromStdString(protocol::commands::Balance(Std(u.userName), Std(u.password))),
      0,
      [self](const TServerReply& r) {
        if (self) self->OnBalance(r);
      },
      this);
}

void TfrmMain::closeEvent(QCloseEvent* e) {
  if (!platform::AskYesNo(U("确实要退出 [") + AppName() + U("] 吗？"), this)) {
    // The window stays open with its timers running, since they are stopped just after a "yes".
    e->ignore();
    return;
  }
  TimerChip_.stop();
  tmr1_.stop();
  tmrServiceTime_.stop();
  // This timer belongs to draws_, so it is stopped through it. With all four stopped, no tick
  // posts a request while the window closes.
  draws_->TimerKaiJiang()->stop();
  e->accept();
}

}  // namespace app
