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

class QComboBox;
class QGridLayout;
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

// The number buttons of a pick-number grid, named prefix + n (btnCode1 …),
// laid out `columns` to a row. Only the first Count() are shown. A click that
// puts a button down beyond the limit shows "对不起，您一次最多只能选择 N 个号码！"
// and puts it up again. Every click emits changed().
class TNumGrid : public QWidget {
  Q_OBJECT
 public:
  TNumGrid(const QString& namePrefix, int columns, QWidget* parent = nullptr);

  // Shows one button per caption, in order; the others are hidden.
  void SetCaptions(const QStringList& captions);
  int Count() const { return count_; }
  // The n-th button, 1-based; null when there is none.
  TNumButton* Button(int n) const;
  // Captions of the chosen buttons in button order.
  QStringList ChosenCaptions() const;
  int ChosenCount() const;
  // Puts the n-th button down when it is shown and enabled; no limit check.
  bool PutDown(int n);
  void SelectAll();  // every shown, enabled button
  void ClearAll();
  // 0: no limit.
  void SetLimit(int maxPicks) { limit_ = maxPicks; }
  // Enabled exactly when (the caption occurs in text) equals flag.
  void MarkNumbers(const QString& text, bool flag);
  void SetNumberColour(const QColor& colour);

 signals:
  void changed();

 private:
  void Clicked(TNumButton* button);

  QString prefix_;
  int columns_;
  int count_ = 0;
  int limit_ = 0;
  QGridLayout* grid_ = nullptr;
  std::vector<TNumButton*> buttons_;
};

// One digit position of a digit grid: its title, the ten selectable digit
// labels lblCode<pos*100+d>, their omission labels lblMiss<pos*100+d> under
// the row title "遗漏值", and the quick-pick box cbxPosCode<pos>. Digits are
// given as characters (a generic digit lottery may offer fewer than ten).
class TDigitRow : public QWidget {
  Q_OBJECT
 public:
  TDigitRow(int position, const QString& title, const QString& digits, const QColor& selected,
            const QColor& plain, QWidget* parent = nullptr);

  int Position() const { return position_; }
  void SetTitle(const QString& title);
  // Replaces the labels (a generic digit lottery's position).
  void SetDigits(const QString& digits);
  const QString& Digits() const { return digits_; }
  TSelLabel* Label(QChar digit) const;
  // The chosen digits of the enabled labels, in label order.
  QString Chosen() const;
  void SetChosen(const QString& digits);  // exactly these, no signal
  void Clear();
  // The quick-pick item n of the shared set: chooses exactly its digits.
  void QuickPick(int item);
  void SetOmissions(const std::vector<int>& byDigit);  // index = digit value
  void ShowOmissions(bool on);
  void ShowQuickPick(bool on);
  QComboBox* QuickPickBox() const { return cbxPosCode_; }

 signals:
  void changed();

 private:
  int position_;
  QString digits_;
  QColor selected_, plain_;
  QLabel* title_ = nullptr;
  QLabel* missTitle_ = nullptr;
  QComboBox* cbxPosCode_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<TSelLabel*> labels_;
  std::vector<QLabel*> misses_;
};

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
