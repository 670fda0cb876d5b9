// The pieces every number grid of the entry frames is built from: the label
// whose colour is its state (digits, positions, sums), the two-state number
// button, the quick-pick digit sets, the typed two-digit entry, and the bar
// chart of hits and omissions. Keyboard: each piece takes the focus with Tab,
// Space toggles the focused one.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <vector>

class QLineEdit;
class QBarSet;
class QChartView;

namespace ui {

// A selectable label: chosen while painted in the selected colour. Clicking
// (or Space while focused) toggles it when enabled and emits toggled(); a
// disabled label never counts as chosen and goes back to the plain colour.
class TSelLabel : public QLabel {
  Q_OBJECT
 public:
  TSelLabel(const QString& caption, const QColor& selected, const QColor& plain,
            QWidget* parent = nullptr);

  bool Chosen() const { return chosen_ && isEnabled(); }
  // Sets the state without emitting toggled (quick picks, random picks).
  void SetChosen(bool on);
  void SetColours(const QColor& selected, const QColor& plain);

 signals:
  void toggled();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Toggle();
  void Paint();

  bool chosen_ = false;
  QColor selected_, plain_;
};

// A number button ("01" …): down while chosen; counts only when visible,
// enabled and down. Space toggles it (the toolkit's own button keys).
class TNumButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TNumButton(const QString& caption, QWidget* parent = nullptr);
  bool Chosen() const { return isVisible() && isEnabled() && isChecked(); }
  // Chosen as far as the frame's state goes, whether or not the frame is on
  // screen now (a hidden page keeps its selection).
  bool ChosenHidden() const { return !isHidden() && isEnabled() && isChecked(); }
};

// The quick-pick items shared by the digit grids ("<选号>", "全选", "全清",
// "全奇", "全偶", "全大", "全小", "全质", "全合", "0 路", "1 路", "2 路") and the
// digits item n stands for (item 0 and 2: none).
const QStringList& QuickPickItems();
QString QuickPickDigits(int item);

// A two-character edit for typing numbers: keys other than digits and
// backspace are dropped; when a digit makes two, n is handed to putDown
// (which chooses the n-th number when it may), the edit is cleared and keeps
// the focus, and changed runs.
void AttachTypedEntry(QLineEdit* edit, std::function<void(int n)> putDown,
                      std::function<void()> changed);

// A bar chart of one value per label (hits or omissions of each number).
class TStatChart : public QWidget {
  Q_OBJECT
 public:
  explicit TStatChart(const QString& hint, QWidget* parent = nullptr);
  void SetBars(const QStringList& labels, const std::vector<int>& values);
  const std::vector<int>& Values() const { return values_; }
  const QStringList& Labels() const { return labels_; }

 private:
  QChartView* view_ = nullptr;
  QStringList labels_;
  std::vector<int> values_;
};

}  // namespace ui
