/*
 * Supplies small helpers for number frames, which keep no state between calls, and a tab widget
 * that fills its two charts from the same draws.
 */
#include "ui/entry/pick/PickParts.h"

#include <QPushButton>

#include "app/TfrmInput.h"
#include "ui/entry/ChipWidgets.h"

namespace ui {

std::optional<QString> AskTypedBet(QWidget* parent, const QString& initial) {
  const QString info = QString::fromUtf8(
      "请按数字格式输入一个投注复式，每个号码为两位数字，号码间以逗号、空格或下划线隔开，例如："
      "\n\n●01 03 06 11 15 16 18 22 30\n●01,03,06,11,15,16,18,22,30");
  const QString typed =
      app::TfrmInput::InputText(parent, info, initial, QString::fromUtf8("输入投注"), QString());
  // The dialog refuses an empty answer, so empty means cancelled.
  if (typed.trimmed().isEmpty()) return std::nullopt;
  return app::TfrmInput::NormalisedValue(typed);
}

// Splits at the first "=": "105=03,07,01" gives "03,07,01", and a further "=" would stay in the
// result. A line without one gives an empty string.
QString DrawCodeOf(const QString& line) {
  const qsizetype eq = line.indexOf('=');
  return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

// Pads to two places, so 9 becomes "09" while 100 stays as it is. With hi below lo the list is
// empty.
QStringList NumberCaptions(int lo, int hi) {
  QStringList out;
  for (int n = lo; n <= hi; ++n) out << QString("%1").arg(n, 2, 10, QChar('0'));
  return out;
}

QPushButton* SmallButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFixedHeight(24);
  b->setMinimumWidth(44);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

TStatTabs::TStatTabs(const QString& suffix, QWidget* parent) : QTabWidget(parent) {
  // The suffix keeps the object names of several instances apart.
  setObjectName("pgcStat" + suffix);
  count_ = new TStatChart(QString::fromUtf8("近期出现次数"), this);
  count_->setObjectName("chartCount" + suffix);
  miss_ = new TStatChart(QString::fromUtf8("连续未出期数"), this);
  miss_->setObjectName("chartMiss" + suffix);
  addTab(count_, QString::fromUtf8(" 出号"));
  addTab(miss_, QString::fromUtf8(" 遗漏"));
  setTabPosition(QTabWidget::West);
  setDocumentMode(true);
}

// The labels should cover the same lo … hi, as NumberCaptions(lo, hi) does, so that bar i stands
// for the value lo + i in both charts.
void TStatTabs::SetDraws(const QStringList& labels, const drawstats::TDraws& draws, int lo,
                         int hi) {
  count_->SetBars(labels, drawstats::HitCounts(draws, lo, hi));
  miss_->SetBars(labels, drawstats::Omissions(draws, lo, hi));
}

}  // namespace ui
