/*
 * Lays out one row of number labels per position and keeps a number from being used in two rows.
 * Clicks, SetText() and ClearAll() all go through ApplyEarlierPositions(), which works out afresh
 * from the choices which labels are enabled. Hidden rows still take part in that rule, though
 * Text() leaves them out.
 */
#include "ui/entry/pick/PickPositions.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/entry/ChipWidgets.h"

namespace ui {

TPickPositions::TPickPositions(const QStringList& captions, int positions, const QColor& selected,
                               const QColor& plain, QWidget* parent)
    : QWidget(parent), captions_(captions) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  for (int p = 1; p <= positions; ++p) {
    TRow row;
    row.panel = new QWidget(this);
    row.panel->setObjectName(QString("pnlZiBit%1").arg(p));
    auto* g = new QGridLayout(row.panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(1);
    g->setVerticalSpacing(0);
    auto* title = new QLabel(QString::fromUtf8("[第%1位]").arg(p), row.panel);
    title->setObjectName(QString("lblBit%1").arg(p));
    title->setFixedWidth(46);
    g->addWidget(title, 0, 0);
    auto* missTitle = new QLabel(QString::fromUtf8("遗漏值"), row.panel);
    missTitle->setStyleSheet("color: gray;");
    g->addWidget(missTitle, 1, 0);
    for (int n = 1; n <= captions.size(); ++n) {
      auto* l = new TSelLabel(captions[n - 1], selected, plain, row.panel);
      // Position and number share one name: number 7 of position 2 is lblCode207. The names stay
      // distinct while a row has fewer than 100 numbers.
      l->setObjectName(QString("lblCode%1").arg(p * 100 + n));
      l->setFixedSize(26, 22);
      // The rule is applied before the signal, so a listener that calls Text() reads rows already
      // brought in line with the click.
      connect(l, &TSelLabel::toggled, this, [this] {
        ApplyEarlierPositions();
        emit changed();
      });
      g->addWidget(l, 0, n);
      row.labels.push_back(l);
      auto* m = new QLabel(QString(), row.panel);
      m->setObjectName(QString("lblMiss%1").arg(p * 100 + n));
      m->setAlignment(Qt::AlignCenter);
      m->setFixedSize(26, 14);
      m->setStyleSheet("color: gray; font-size: 10px;");
      g->addWidget(m, 1, n);
      row.misses.push_back(m);
    }
    // The column after the last number takes the spare width, which keeps the labels packed at the
    // left.
    g->setColumnStretch(static_cast<int>(captions.size()) + 1, 1);
    v->addWidget(row.panel);
    rows_.push_back(row);
  }
  v->addStretch(1);
  ShowPositions(positions);
}

// Out-of-range counts are clamped: on a grid of three rows, 5 shows all three and -1 shows none.
void TPickPositions::ShowPositions(int shown) {
  shown_ = std::clamp(shown, 0, Positions());
  for (int p = 0; p < Positions(); ++p) rows_[static_cast<size_t>(p)].panel->setHidden(p >= shown_);
}

TSelLabel* TPickPositions::Label(int position, int number) const {
  if (position < 1 || position > Positions() || number < 1 || number > captions_.size())
    return nullptr;
  return rows_[static_cast<size_t>(position - 1)].labels[static_cast<size_t>(number - 1)];
}

// A shown row with no choice still adds an empty part, so the commas keep telling the positions
// apart: "01 02", nothing and "05" give "01 02,,05". Only when every row is empty does the result
// become "" instead of bare commas.
QString TPickPositions::Text() const {
  QStringList parts;
  bool any = false;
  for (int p = 0; p < shown_; ++p) {
    QStringList chosen;
    for (TSelLabel* l : rows_[static_cast<size_t>(p)].labels)
      if (l->Chosen()) chosen << l->text();
    any = any || !chosen.isEmpty();
    parts << chosen.join(' ');
  }
  return any ? parts.join(',') : QString();
}

// Starts from an empty grid. Parts beyond the last row are dropped, as are items that are no
// number or lie outside the pool, for which Label() returns null.
void TPickPositions::SetText(const QString& commaForm) {
  ClearAll();
  const QStringList parts = commaForm.split(',');
  for (int p = 0; p < parts.size() && p < Positions(); ++p) {
    for (const QString& item : parts[p].split(' ', Qt::SkipEmptyParts)) {
      bool ok = false;
      const int n = item.toInt(&ok);
      if (TSelLabel* l = ok ? Label(p + 1, n) : nullptr; l && l->isEnabled()) l->SetChosen(true);
    }
    // Applied after each part so that the next one meets the disabled labels: in "03,03 07" the
    // second position takes only 07.
    ApplyEarlierPositions();
  }
}

void TPickPositions::ClearAll() {
  for (TRow& row : rows_)
    for (TSelLabel* l : row.labels) l->SetChosen(false);
  ApplyEarlierPositions();
}

// Goes down the rows one number at a time. Once a row holds the number, every row below it is
// disabled, whatever those labels themselves report; with 05 chosen in row 1, rows 2 and 3 lose 05
// until it is released.
void TPickPositions::ApplyEarlierPositions() {
  for (int n = 0; n < captions_.size(); ++n) {
    bool heldEarlier = false;
    for (TRow& row : rows_) {
      TSelLabel* l = row.labels[static_cast<size_t>(n)];
      l->setEnabled(!heldEarlier);
      heldEarlier = heldEarlier || l->Chosen();
    }
  }
}

void TPickPositions::SetOmissions(int position, const std::vector<int>& byNumber) {
  if (position < 1 || position > Positions()) return;
  TRow& row = rows_[static_cast<size_t>(position - 1)];
  // A list shorter than the row blanks the remaining labels, so no omission from an earlier call
  // lingers.
  for (size_t i = 0; i < row.misses.size(); ++i)
    row.misses[i]->setText(i < byNumber.size() ? QString::number(byNumber[i]) : QString());
}

QString TPickPositions::Omission(int position, int number) const {
  if (!Label(position, number)) return QString();
  return rows_[static_cast<size_t>(position - 1)].misses[static_cast<size_t>(number - 1)]->text();
}

}  // namespace ui
