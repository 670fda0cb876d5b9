/*
 * Shows one draw record in a panel: its facts as text, its code as balls or as one line, and its
 * prize levels as a list. The constructor builds the widgets once, and ShowDrawRecord then
 * rewrites them for each record, so nothing of the previous one stays visible. On the way
 * PrizeLevelsOf splits the record's comma lists into rows, and ShowBalls picks the form of the
 * code. imgCode_ and lblCode_ run in parallel: label i lies on picture i.
 */
#include "ui/draws/TfraKjSlow.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>

#include "app/TfraIssueArea.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"
#include "ui/draws/DrawBalls.h"

namespace ui {

namespace {

// "#,0": thousands separators, no decimals.
QString Grouped(int64_t value) { return QLocale(QLocale::English).toString(qlonglong(value)); }

}  // namespace

std::vector<TPrizeLevel> PrizeLevelsOf(const DrawRecord& record) {
  std::vector<TPrizeLevel> levels;
  const QString names = QString::fromStdString(record.prizeNames);
  // A names text of three characters or fewer is taken as no prize list at all.
  if (names.size() <= 3) return levels;
  const QStringList nameList = names.split(',');
  const QStringList prizes = QString::fromStdString(record.prizeMoney).split(',');
  const QStringList winners = QString::fromStdString(record.prizeCounts).split(',');
  for (qsizetype i = 0; i < nameList.size(); ++i) {
    // Skips the entry but not its index, so the lists stay in step: when entry 1 is left out, name
    // 2 still gets winners 2 and prize 2.
    if (nameList[i].contains("星期天")) continue;
    // value() gives an empty text where the winners or prizes list is shorter than the names.
    levels.push_back({nameList[i], winners.value(i), prizes.value(i)});
  }
  return levels;
}

TfraKjSlow::TfraKjSlow(QWidget* parent) : TfraKjBase(parent) {
  setObjectName("fraKjSlow");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(2);
  lblTitle_ = new QLabel(this);
  lblTitle_->setObjectName("lblTitle");
  QFont bold = lblTitle_->font();
  bold.setBold(true);
  lblTitle_->setFont(bold);
  v->addWidget(lblTitle_);

  auto* facts = new QGridLayout;
  // Puts the caption in col and the value label in col + 1, which is why the calls use columns 0
  // and 2. The label is handed back through the pointer to the member.
  auto addFact = [&](int row, int col, const char* caption, const char* name, QLabel** label) {
    facts->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
    *label = new QLabel(this);
    (*label)->setObjectName(name);
    facts->addWidget(*label, row, col + 1);
  };
  addFact(0, 0, "期号:", "lblIssue", &lblIssue_);
  addFact(0, 2, "开奖日期:", "lblEndTime", &lblEndTime_);
  addFact(1, 0, "本期销量:", "lblSale", &lblSale_);
  addFact(1, 2, "奖池滚存:", "lblBalance", &lblBalance_);
  v->addLayout(facts);

  auto* balls = new QHBoxLayout;
  balls->setSpacing(2);
  for (int i = 0; i < 8; ++i) {
    imgCode_[i] = new QLabel(this);
    imgCode_[i]->setObjectName(QString("imgCode%1").arg(i + 1));
    imgCode_[i]->setFixedSize(kSmallBallSize, kSmallBallSize);
    // The number is a label on the ball picture.
    lblCode_[i] = new QLabel(imgCode_[i]);
    lblCode_[i]->setObjectName(QString("lblCode%1").arg(i + 1));
    lblCode_[i]->setGeometry(0, 0, kSmallBallSize, kSmallBallSize);
    lblCode_[i]->setAlignment(Qt::AlignCenter);
    lblCode_[i]->setStyleSheet("color: white; font-weight: bold; background: transparent;");
    // The number label is a child of the picture, so hiding or showing the picture does the same
    // to the number.
    imgCode_[i]->hide();
    balls->addWidget(imgCode_[i]);
  }
  // Shares the row with the ball places; ShowBalls shows either this line or the balls, never
  // both.
  pnlLongKj_ = new QLabel(this);
  pnlLongKj_->setObjectName("pnlLongKj");
  pnlLongKj_->setStyleSheet("color: #c81e1e; font-weight: bold;");
  pnlLongKj_->hide();
  balls->addWidget(pnlLongKj_);
  balls->addStretch(1);
  v->addLayout(balls);

  lvwBonus_ = new QTreeWidget(this);
  lvwBonus_->setObjectName("lvwBonus");
  lvwBonus_->setRootIsDecorated(false);
  lvwBonus_->setHeaderLabels({"奖等", "中奖注数", "每注奖金"});
  // The prize list never shows scroll bars.
  lvwBonus_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvwBonus_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvwBonus_->header()->setSectionResizeMode(QHeaderView::Stretch);
  v->addWidget(lvwBonus_, 1);
}

void TfraKjSlow::ShowDrawRecord(const DrawRecord& record) {
  lblTitle_->setText(QString::fromStdString(TLotBuyBase::LotteryName(record.lottery)) +
                     " 开奖公告");
  lblIssue_->setText(app::IssueDisplayText(record.lottery, DrawRecordIssue(record)));
  QString drawDay;
  // Without a draw time the day stays empty, which also wipes the previous record's day from the
  // label. The time is turned into a day in the local time zone.
  if (record.drawTime) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(record.drawTime->time_since_epoch());
    drawDay = QDateTime::fromMSecsSinceEpoch(ms.count()).toString("yyyy-MM-dd");
  }
  lblEndTime_->setText(drawDay);
  lblSale_->setText(Grouped(record.sales));
  lblBalance_->setText(Grouped(record.pool));
  ShowBalls(QString::fromStdString(record.code), QString::fromStdString(record.code2));

  lvwBonus_->clear();
  // The tree owns the items it is given, and the clear() above deletes those of the previous
  // record.
  for (const TPrizeLevel& level : PrizeLevelsOf(record))
    lvwBonus_->addTopLevelItem(new QTreeWidgetItem({level.name, level.winners, level.prize}));
}

void TfraKjSlow::ShowBalls(const QString& mainCode, const QString& extraCode) {
  // All eight places are reset first, since a shorter code would otherwise leave balls of the last
  // one showing.
  for (int i = 0; i < 8; ++i) {
    imgCode_[i]->hide();
    lblCode_[i]->clear();
  }
  // A blank in the main code marks two-digit numbers, and the choice holds for the extra code too:
  // "01 05 12" is three numbers, "358" three digits.
  const bool digits = !mainCode.contains(' ');
  // A number takes three characters with its blank, but the last has none, hence the + 1: "01 05
  // 12" has 8 characters, and (8 + 1) / 3 is 3.
  const int mainCount = digits ? int(mainCode.size()) : int(mainCode.size() + 1) / 3;
  const int extraCount = digits ? int(extraCode.size()) : int(extraCode.size() + 1) / 3;
  // There are eight ball places, so nine or more parts go into the text line. This check also
  // keeps the index "at" below 8 in the loops further down.
  if (mainCount + extraCount >= 9) {
    QString line = digits
                       ? QString::fromStdString(TLotFuncBase::ToCommaForm(mainCode.toStdString()))
                             .replace(',', ' ')
                       : mainCode;
    line = line.trimmed();
    if (!extraCode.trimmed().isEmpty()) line += " + " + extraCode.trimmed();
    pnlLongKj_->setText(line);
    pnlLongKj_->show();
    return;
  }
  pnlLongKj_->hide();
  auto ball = [&](const QString& code, int j, int at, bool red) {
    // Part j of a number code starts at 3 * j and is two characters wide: in "01 05 12", j = 2
    // reads "12" from position 6.
    const QString part = digits ? code.mid(j, 1) : code.mid(3 * j, 2);
    imgCode_[at]->setPixmap(PlainBall(red));
    imgCode_[at]->setProperty("ballColour", red ? "red" : "blue");
    lblCode_[at]->setText(part.trimmed());
    imgCode_[at]->show();
  };
  for (int j = 0; j < mainCount; ++j) ball(mainCode, j, j, true);
  // The extra balls follow directly after the main ones: with six main numbers, the first extra
  // takes index 6, in blue.
  for (int j = 0; j < extraCount; ++j) ball(extraCode, j, mainCount + j, false);
}

}  // namespace ui
