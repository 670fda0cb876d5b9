// The draws the trend window charts: a lottery's draw records read in the form
// its description gives (positions of digits or zones of numbers), newest
// first, with the statistics of each zone taken from the engine.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "engine/DrawStats.h"
#include "engine/TLotInfoSet.h"

namespace ui {

struct TTrendDraw {
  int issue = 0;
  QString issueText;                          // as the lottery shows its issues
  QString codeText;                           // the code the values were read from
  std::vector<drawstats::TDrawValues> zones;  // values zone by zone
};

class TTrendDraws {
 public:
  TTrendDraws() = default;
  TTrendDraws(int lotteryType, const TLotInfoSet& info);

  // Replaces the draws with the records that read in the lottery's form,
  // newest first by issue, one per issue, the newest `limit` of them; the
  // records that do not read are counted as skipped.
  void SetRecords(const TArrBaseIssue& records, size_t limit = SIZE_MAX);

  int Lottery() const { return lotteryType_; }
  const drawstats::TDrawForm& Form() const { return form_; }
  bool Charted() const { return !form_.zones.empty(); }
  const std::vector<TTrendDraw>& Draws() const { return draws_; }  // newest first
  int Skipped() const { return skipped_; }

  // One zone's values of every draw, newest first (the statistics' input).
  drawstats::TDraws ZoneDraws(size_t zone) const;
  // The sum and the span of every draw, newest first.
  std::vector<int> Sums() const;
  std::vector<int> Spans() const;
  // The texts of a zone's values ("0" … "9", "01" … "33").
  QStringList ValueLabels(size_t zone) const;

 private:
  int lotteryType_ = 0;
  drawstats::TDrawForm form_;
  std::vector<TTrendDraw> draws_;
  int skipped_ = 0;
};

}  // namespace ui
