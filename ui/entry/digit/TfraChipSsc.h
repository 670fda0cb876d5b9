// Entry frame of the five-digit quick lottery: four pages (standard positions,
// sum packages, big/small/odd/even of tens and units with their trend grids,
// two-star groups), the BetText of each page, random bets, the import prefix
// and the omission values of recent draws. The second five-digit lottery's
// frame derives from it and differs only by its variant table.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "ui/entry/TfraChipBase.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ui {

class TDigitRow;
class TSelLabel;
class TSscTrendGrid;

// A play of the standard page.
struct TSscPlay {
  const char* name;     // object name of its radio button
  const char* caption;
  int tag;              // first digit dropped, one digit per position: 1 = played
  const char* code;     // code without its kind letter ("3" → 3D/3F); "5T" whole
  const char* extra;    // more of the prize hint ("" when none)
};

// A play of the two-star group page.
struct TSscGroupPlay {
  const char* name;
  const char* caption;
  const char* code;  // "Z2", "F2", …
  bool visible;      // hidden plays are kept for bets written by hand
  bool twoRows;      // tens and units, else one row titled "[选号]"
  const char* prizeCode;  // the code the hint's prize is read under
  const char* extra;
};

// The prize hint of a play: the code its prize is read under, and more text.
struct TSscHint {
  const char* code;
  const char* extra;
};

// Everything that tells the two five-digit frames apart.
struct TSscVariant {
  int lotteryType;
  std::vector<TSscPlay> plays;  // in button order
  const char* startPlay;        // object name of the play chosen at start
  std::array<const char*, 3> sumCaptions;  // 3-star sum, 2-star direct, 2-star group
  std::array<TSscHint, 3> sumHints;
  bool directSumAsOneLine;                 // 2-star direct sums sent as "H2|" + sums
  const char* groupTitle;
  std::vector<TSscGroupPlay> groupPlays;  // the first is chosen at start
};

class TfraChipSsc : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraChipSsc(QWidget* parent = nullptr);

  void Changed() override;
  void Init(const QString& text) override;
  // The frame shows no BetText: the text is accepted and ignored.
  int SetBetText(const QString& text) override;
  QString GetBetText() override;
  QString GetImportPrefix() override;
  void MarkNumbers(const QString&, bool) override {}
  void SelectAll() override {}
  void ClearAll() override {}
  void RandomSelect() override {}
  QString RandomBets(int64_t seed) override;
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

  // The numbers the chosen sums stand for, as the memo shows them.
  QString SumMemo() const;

 protected:
  TfraChipSsc(const TSscVariant& variant, QWidget* parent);

 private:
  enum Page { kStandard = 0, kSums = 1, kBigSmall = 2, kGroup = 3 };

  void Build();
  QWidget* BuildStandardPage();
  QWidget* BuildSumPage();
  QWidget* BuildBigSmallPage();
  QWidget* BuildGroupPage();
  void SetTabChain();

  const TSscPlay* CurrentPlay() const;
  const TSscGroupPlay* CurrentGroupPlay() const;
  int CurrentSumPlay() const;  // 0 3-star sum, 1 2-star direct, 2 2-star group
  void PlayChanged();
  void SumPlayChanged();
  void GroupPlayChanged();
  void ApplyGroupRule();
  void UpdateSumMemo();
  void UpdateHints();
  QString Hint(const QString& code, const char* extra) const;
  void RandomSum();
  // One character per position of the big/small page: "1" 小 "2" 大 "4" 双 "5" 单.
  QString BigSmallChoice(int row) const;
  void BigSmallClicked(QToolButton* button);

  QString StandardText() const;
  QString SumText() const;
  QString BigSmallText() const;
  QString GroupText() const;
  QString ChosenSums() const;

  // Draws for random bets and 机选, seeded from the client's clock (tests
  // fix it) and the caller's seed.
  std::mt19937_64& Generator(int64_t seed);
  int Digit(std::mt19937_64& g) const;

  TSscVariant variant_;
  std::mt19937_64 generator_;
  bool building_ = false;

  QTabWidget* pageChip_ = nullptr;
  // Standard page.
  QButtonGroup* plays_ = nullptr;
  std::vector<QRadioButton*> playButtons_;
  QCheckBox* chkMulti_ = nullptr;
  std::array<TDigitRow*, 5> rows_{};
  QLabel* hint_[4] = {};
  // Sum page.
  QButtonGroup* sumPlays_ = nullptr;
  std::array<QRadioButton*, 3> sumButtons_{};
  std::vector<TSelLabel*> sums_;
  QPlainTextEdit* memoSumChip_ = nullptr;
  // Big/small page: [row][0..3] for 小 大 双 单.
  std::array<std::array<QToolButton*, 4>, 2> bigSmall_{};
  std::array<TSscTrendGrid*, 4> trends_{};  // 十位单双, 十位大小, 个位单双, 个位大小
  // Group page.
  QButtonGroup* groupPlays_ = nullptr;
  std::vector<QRadioButton*> groupButtons_;
  std::array<TDigitRow*, 2> groupRows_{};
  std::array<QLabel*, 10> pairMiss_{};
};

// The variant tables of the two five-digit lotteries.
const TSscVariant& SscVariant();
const TSscVariant& JxSscVariant();

}  // namespace ui
