// The positional grid of the pick-number frames: up to three positions of
// the pool's numbers (lblCode<p*100+n>, omission labels lblMiss<p*100+n>,
// panels pnlZiBit<p>), where a number chosen in an earlier position cannot be
// chosen in a later one.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;

namespace ui {

class TSelLabel;

class TPickPositions : public QWidget {
  Q_OBJECT
 public:
  // captions: the pool's numbers ("01" …), in order; positions: how many rows.
  TPickPositions(const QStringList& captions, int positions, const QColor& selected,
                 const QColor& plain, QWidget* parent = nullptr);

  int Positions() const { return static_cast<int>(rows_.size()); }
  // Rows 1 … shown are visible, the others hidden (their choices stay).
  void ShowPositions(int shown);
  int ShownPositions() const { return shown_; }
  // 1-based position and number; null outside.
  TSelLabel* Label(int position, int number) const;
  // Each shown position's chosen, enabled captions joined by spaces, the
  // positions joined by ","; "" when nothing at all is chosen.
  QString Text() const;
  // Chooses the numbers of a comma form ("03,07,01"), one position per part,
  // under the earlier-position rule; no signal.
  void SetText(const QString& commaForm);
  void ClearAll();
  // Omissions by position (1-based) and number (index number − 1).
  void SetOmissions(int position, const std::vector<int>& byNumber);
  QString Omission(int position, int number) const;

 signals:
  void changed();

 private:
  struct TRow {
    QWidget* panel = nullptr;
    std::vector<TSelLabel*> labels;
    std::vector<QLabel*> misses;
  };
  // A number chosen in an earlier position is disabled (and so unchosen) in
  // every later one; a number no earlier position holds is enabled again.
  void ApplyEarlierPositions();

  QStringList captions_;
  std::vector<TRow> rows_;
  int shown_ = 0;
};

}  // namespace ui
