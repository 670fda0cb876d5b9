/*
 * Shows a draw on five or three balls and animates them while an awaited draw is not out.
 * BeginAwaitDraw starts one timer at the lottery's waiting interval; its first tick switches to
 * the rolling step, and further ticks put up random balls until ShowDraw stops them. The timer's
 * state and interval are the only record of waiting or rolling. SetCaption must run before
 * ShowCode or a tick, since both skip the balls it hid.
 */
#include "ui/draws/TfraKjSsc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/TfraIssueArea.h"
#include "engine/LotteryTable.h"
#include "ui/draws/DrawBalls.h"

namespace ui {

namespace {

// The rolling step; any other interval is the wait before rolling starts.
constexpr int kRollMs = 100;

// Lowest and highest number a number ball of the lottery can read.
void NumberRange(int lottery, int* lo, int* hi) {
  const TLotteryRow* row = LotteryRow(lottery);
  *lo = 1;
  *hi = 99;
  // Without built-in data, or with a negative firstCode, the range stays 1 to 99. The clamps keep
  // numbers to two digits and above 0: a firstCode of 0 gives 1.
  if (row && row->builtIn && row->builtIn->firstCode >= 0) {
    *lo = std::max(1, row->builtIn->firstCode);
    *hi = std::min(99, row->builtIn->lastCode);
  }
}

}  // namespace

TfraKjSsc::TfraKjSsc(QWidget* parent)
    : TfraKjBase(parent), random_(QRandomGenerator::securelySeeded()) {
  setObjectName("fraKjSsc");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(2);
  lblCaption_ = new QLabel(this);
  lblCaption_->setObjectName("lblCaption");
  lblCaption_->setAlignment(Qt::AlignCenter);
  QFont bold = lblCaption_->font();
  bold.setBold(true);
  lblCaption_->setFont(bold);
  v->addWidget(lblCaption_);
  lblIssue_ = new QLabel(this);
  lblIssue_->setObjectName("lblIssue");
  lblIssue_->setAlignment(Qt::AlignCenter);
  v->addWidget(lblIssue_);

  pnlBalls_ = new QWidget(this);
  pnlBalls_->setObjectName("pnlBalls");
  // Ball height plus the layout's margins of 6 above and 6 below.
  pnlBalls_->setMinimumHeight(kBallSize + 12);
  // The two backgrounds fill the ball row behind the balls (see eventFilter).
  imgSsc_ = new QLabel(pnlBalls_);
  imgSsc_->setObjectName("imgSsc");
  imgSsl_ = new QLabel(pnlBalls_);
  imgSsl_->setObjectName("imgSsl");
  for (QLabel* bg : {imgSsc_, imgSsl_}) bg->setScaledContents(true);
  imgSsc_->setPixmap(PanelBackground(QColor(255, 240, 200), QColor(240, 200, 120), 220, 48));
  imgSsl_->setPixmap(PanelBackground(QColor(210, 230, 255), QColor(140, 180, 235), 220, 48));
  pnlBalls_->installEventFilter(this);
  auto* h = new QHBoxLayout(pnlBalls_);
  h->setContentsMargins(8, 6, 8, 6);
  h->addStretch(1);
  for (int i = 0; i < 5; ++i) {
    imgCode_[i] = new QLabel(pnlBalls_);
    imgCode_[i]->setObjectName(QString("imgCode%1").arg(i + 1));
    imgCode_[i]->setFixedSize(kBallSize, kBallSize);
    h->addWidget(imgCode_[i]);
    SetBall(i, DigitBall(8), "8");
  }
  h->addStretch(1);
  v->addWidget(pnlBalls_);
  v->addStretch(1);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName("Timer1");
  Timer1_->setInterval(kRollMs);
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  SetCaption(lottery_);
}

// The backgrounds are in no layout, so they get their size here at each resize of the ball row.
// The event is passed on, not consumed.
bool TfraKjSsc::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlBalls_ && event->type() == QEvent::Resize) {
    for (QLabel* bg : {imgSsc_, imgSsl_}) {
      bg->setGeometry(pnlBalls_->rect());
      bg->lower();
    }
  }
  return TfraKjBase::eventFilter(watched, event);
}

// The issue and balls on show stay until the first tick, so the last draw can be read during the
// wait. A further call starts the wait afresh.
void TfraKjSsc::BeginAwaitDraw(int lottery, int issue) {
  lottery_ = lottery;
  awaitedIssue_ = issue;
  SetCaption(lottery);
  Timer1_->setInterval(DigitDrawPanelOf(lottery).waitMs);
  Timer1_->start();
}

void TfraKjSsc::ShowDraw(int lottery, int issue, const QString& code) {
  // The draw refresh keeps showing the newest draw it has; before the awaited
  // issue's draw is out that is the one before, which must not end the wait.
  if (Timer1_->isActive() && lottery == lottery_ && issue < awaitedIssue_) {
    // With issue 58 awaited, draw 57 is shown during the wait but ignored once the balls roll; 58,
    // or another lottery's draw, takes the other branch and stops the timer.
    if (Rolling()) return;
  } else {
    Timer1_->stop();
  }
  lottery_ = lottery;
  SetCaption(lottery);
  lblIssue_->setText("第 " + app::IssueDisplayText(lottery, issue) + " 期");
  ShowCode(lottery, code);
}

// A waitMs equal to kRollMs would count as rolling from the start, so the two must differ.
bool TfraKjSsc::Rolling() const { return Timer1_->isActive() && Timer1_->interval() == kRollMs; }

void TfraKjSsc::SetCaption(int lottery) {
  const TDigitDrawPanel& panel = DigitDrawPanelOf(lottery);
  lblCaption_->setText(QString::fromUtf8(panel.caption));
  const bool five = panel.balls == 5;
  imgCode_[0]->setVisible(five);
  imgCode_[4]->setVisible(five);
  imgSsc_->setVisible(five);
  imgSsl_->setVisible(!five);
}

void TfraKjSsc::ShowCode(int lottery, const QString& code) {
  const TDigitDrawPanel& panel = DigitDrawPanelOf(lottery);
  // A three-part draw lands on balls 2 to 4. The filler is no digit, so a
  // ball it reaches shows empty rather than a 0 or 01 that was never drawn.
  QString text = code;
  if (text.size() == 3)
    text = "-" + text + "-";
  else if (panel.paddedThree)
    text = "-- " + text + " --";
  int lo = 0, hi = 0;
  NumberRange(lottery, &lo, &hi);
  for (int i = 0; i < 5; ++i) {
    // isHidden tells only of a ball hidden itself; isVisible would be false for every ball while
    // the panel is off screen.
    if (imgCode_[i]->isHidden()) continue;
    if (panel.numbers) {
      // Parts stand three characters apart: in "-- 03 07 11 --" ball 2 (i = 1) takes characters 3
      // and 4, "03".
      const QString part = text.mid(3 * i, 2);
      bool ok = part.size() == 2 && part[0].isDigit() && part[1].isDigit();
      const int n = ok ? part.toInt() : 0;
      ok = ok && n >= lo && n <= hi;
      SetBall(i, ok ? NumberBall(n) : EmptyBall(), ok ? part : QString());
    } else {
      // A code shorter than the row gives a null character, which fails the range test and leaves
      // the ball empty.
      const QChar c = i < text.size() ? text[i] : QChar();
      const bool ok = c >= QChar('0') && c <= QChar('9');
      SetBall(i, ok ? DigitBall(c.unicode() - '0') : EmptyBall(), ok ? QString(c) : QString());
    }
  }
}

void TfraKjSsc::Timer1Timer() {
  if (Timer1_->interval() != kRollMs) {
    Timer1_->setInterval(kRollMs);
    lblIssue_->setText("第 " + app::IssueDisplayText(lottery_, awaitedIssue_) + " 期");
  }
  const TDigitDrawPanel& panel = DigitDrawPanelOf(lottery_);
  int lo = 0, hi = 0;
  NumberRange(lottery_, &lo, &hi);
  for (int i = 0; i < 5; ++i) {
    if (imgCode_[i]->isHidden()) continue;
    if (panel.numbers) {
      // bounded excludes its limit: for 1 to 11 it gives 0 to 10, and lo shifts that to 1 to 11.
      const int n = lo + static_cast<int>(random_.bounded(hi - lo + 1));
      SetBall(i, NumberBall(n), QString("%1").arg(n, 2, 10, QChar('0')));
    } else {
      const int d = static_cast<int>(random_.bounded(10));
      SetBall(i, DigitBall(d), QString::number(d));
    }
  }
}

void TfraKjSsc::SetBall(int i, const QPixmap& picture, const QString& text) {
  imgCode_[i]->setPixmap(picture);
  imgCode_[i]->setProperty("ball", text);
}

}  // namespace ui
