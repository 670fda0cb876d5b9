// The pieces the 3-digit frames and the generic digit frame share: the rows of
// digit positions with the play that enables some of them, the "#"/"-" rules
// of a positions text, the group conversion, the row of sum labels with its
// expansion memo, the play choice built from a frame's table, the omission
// values of recent draws and the random digits seeded from the client clock.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <random>
#include <vector>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace ui {
class TDigitRow;
class TSelLabel;
}  // namespace ui

namespace ui::digitparts {

// One play of a frame's table: the radio button's object name and caption,
// the positions it enables ('1' per enabled position; empty: all), the
// BetText code written in front of the positions and the group conversion it
// asks for (-1: none; 0, 3, 6: the mode of the 3-digit group rules), the
// character an unchosen position is written with ('#' incomplete, '-'
// unplayed, 'X' any digit). A hidden play has its button but does not show it.
struct TDigitPlay {
  const char* name;
  const char* caption;
  const char* mask;
  const char* code;
  int group;
  char blank;
  bool hidden;
};

// The radio buttons of a play table, in one row; the first shown one chosen
// unless `start` names another. Emits changed() when the customer picks.
class TPlayChoice : public QWidget {
  Q_OBJECT
 public:
  TPlayChoice(const QString& title, const std::vector<TDigitPlay>& plays, int start,
              QWidget* parent = nullptr);
  int Current() const;
  const TDigitPlay& Play() const { return plays_[static_cast<size_t>(Current())]; }
  void SetCurrent(int index);
  QRadioButton* Button(int index) const;

 signals:
  void changed();

 private:
  std::vector<TDigitPlay> plays_;
  QButtonGroup* group_ = nullptr;
  std::vector<QRadioButton*> buttons_;
};

// Digit positions one under the other; position p (from `firstPosition`)
// names its labels lblCode<p*100+d>.
class TPositionRows : public QWidget {
  Q_OBJECT
 public:
  TPositionRows(int firstPosition, const QColor& selected, const QColor& plain,
                QWidget* parent = nullptr);

  // One row per title, each with the digits of its entry (rows beyond them
  // are hidden, rows missing are made).
  void SetPositions(const QStringList& titles, const QStringList& digits);
  int Count() const { return count_; }
  TDigitRow* Row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // Enables the rows whose character of mask is '1' (empty mask: all); a
  // disabled row drops its choice.
  void SetMask(const QString& mask);
  // The positions joined by ",", each the chosen digits of its enabled labels
  // in label order, "#" for a position without any.
  QString Text() const;
  // Chooses the digits of each comma-separated position; missing positions
  // choose nothing.
  void SetText(const QString& commaText);
  void ClearAll();
  void SelectAll();
  // Enables exactly the digit labels whose caption occurs in text (flag) or
  // does not (!flag).
  void MarkNumbers(const QString& text, bool flag);
  void ShowOmissions(bool on);
  // byPosition[i][d]: the omission of digit d in the i-th row.
  void SetOmissions(const std::vector<std::vector<int>>& byPosition);

 signals:
  void changed();

 private:
  int first_;
  QColor selected_, plain_;
  QVBoxLayout* layout_ = nullptr;
  std::vector<TDigitRow*> rows_;
  int count_ = 0;
};

// A positions text of nothing but unchosen ("#"), unplayed ("-") or any-digit
// ("X") positions.
bool NothingChosen(const QString& positions);
// The positions of a play: every unchosen "#" written as the play's blank.
QString PlayPositions(const QString& positions, const TDigitPlay& play);
// The group conversion of the 3-digit rules: the single numbers of the
// positions, one per group, with prefix, one a line; empty when a position is
// unchosen or no single is left.
QString GroupText(const QString& positions, int mode, const QString& prefix);

// The sum labels lblCode<lo> … lblCode<hi> with the buttons "机选", "全选",
// "全清" and, when asked, the read-only memo memoSumChip of the numbers the
// chosen sums stand for.
class TSumPanel : public QWidget {
  Q_OBJECT
 public:
  TSumPanel(int lo, int hi, bool memo, const QColor& selected, const QColor& plain,
            QWidget* parent = nullptr);
  // The chosen sums joined by ",", ascending.
  QString Chosen() const;
  TSelLabel* Label(int sum) const;
  // Enables the sums lo … hi, disables the others.
  void SetRange(int lo, int hi);
  void ClearAll();
  void SelectAll();
  // Clears the sums and chooses one of the enabled ones from the generator.
  void RandomPick(std::mt19937_64& random);
  void SetMemo(const QString& text);
  QString Memo() const;
  QPushButton* btnRandom() const { return btnRandom_; }

 signals:
  void changed();
  // "机选" pressed: the frame picks with its generator.
  void randomAsked();

 private:
  int lo_;
  std::vector<TSelLabel*> labels_;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* btnRandom_ = nullptr;
};

// The draws of "issue=code" lines whose code (separators "," and " " taken
// out) is exactly `length` digits, newest first.
std::vector<std::vector<int>> DigitDraws(const QStringList& lines, int length);
// For each position 0 … positions-1: the omission of each digit 0 … 9.
std::vector<std::vector<int>> PositionOmissions(const std::vector<std::vector<int>>& draws,
                                                int positions);
// For each digit: the draws before the latest one holding it in any position.
std::vector<int> GroupOmissions(const std::vector<std::vector<int>>& draws);

// A generator for one random pick: the client clock (settable by tests) and
// the caller's seed make it, so that the same time and seed repeat the pick.
std::mt19937_64 FrameRandom(int64_t seed);
// `count` digits 0 … 9 drawn from the generator, as characters.
QString RandomDigits(std::mt19937_64& random, int count);
// Three digits that make a bet of the group play: mode 3 one pair and one
// other digit, mode 6 three different digits, otherwise any digits but a
// triple (a triple is no group number).
QString RandomGroupDigits(std::mt19937_64& random, int mode);
// "1,2,3" of "123".
QString Commas(const QString& digits);

// The three pages of the 3-digit frames (standard positions, sums, the
// package row) and what choosing all, clearing and marking numbers do there:
// choosing all acts on the shown page, clearing on every page.
struct TThreePages {
  QTabWidget* pages = nullptr;
  TPositionRows* standard = nullptr;
  TSumPanel* sums = nullptr;
  TPositionRows* package = nullptr;

  void MarkNumbers(const QString& text, bool flag) const;
  void SelectAll() const;
  void ClearAll() const;
};

}  // namespace ui::digitparts
