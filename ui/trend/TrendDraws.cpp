#include "ui/trend/TrendDraws.h"

#include <algorithm>

#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace ui {

TTrendDraws::TTrendDraws(int lotteryType, const TLotInfoSet& info)
    : lotteryType_(lotteryType), form_(drawstats::DrawFormOf(info)) {}

void TTrendDraws::SetRecords(const TArrBaseIssue& records, size_t limit) {
  draws_.clear();
  skipped_ = 0;
  // The lotteries whose entry frames read the second code read their draws in
  // it; the other code is the fallback for an answer that fills only one.
  const bool second = HasLotFlag(lotteryType_, kLotDrawCode2);
  for (const TBaseIssueRec& r : records) {
    TTrendDraw d;
    d.issue = r.issue;
    for (const std::string* code : {second ? &r.code2 : &r.code, second ? &r.code : &r.code2}) {
      d.zones = drawstats::ZoneValuesOf(*code, form_);
      if (!d.zones.empty()) {
        d.codeText = QString::fromStdString(*code);
        break;
      }
    }
    if (d.zones.empty()) {
      ++skipped_;
      continue;
    }
    d.issueText = QString::fromStdString(TLotBuyBase::IssueDisplayText(lotteryType_, r.issue));
    draws_.push_back(std::move(d));
  }
  // Answers list their draws in either order; the charts count gaps from the
  // newest, so the order is the issue's, and an issue counts once.
  std::stable_sort(draws_.begin(), draws_.end(),
                   [](const TTrendDraw& a, const TTrendDraw& b) { return a.issue > b.issue; });
  const auto dup =
      std::unique(draws_.begin(), draws_.end(),
                  [](const TTrendDraw& a, const TTrendDraw& b) { return a.issue == b.issue; });
  skipped_ += static_cast<int>(draws_.end() - dup);
  draws_.erase(dup, draws_.end());
  if (draws_.size() > limit) draws_.resize(limit);
}

drawstats::TDraws TTrendDraws::ZoneDraws(size_t zone) const {
  std::vector<std::vector<drawstats::TDrawValues>> all;
  all.reserve(draws_.size());
  for (const TTrendDraw& d : draws_) all.push_back(d.zones);
  return drawstats::ZoneColumn(all, zone);
}

std::vector<int> TTrendDraws::Sums() const {
  std::vector<int> out;
  for (const TTrendDraw& d : draws_)
    out.push_back(drawstats::SumOf(drawstats::MainValuesOf(d.zones, form_)));
  return out;
}

std::vector<int> TTrendDraws::Spans() const {
  std::vector<int> out;
  for (const TTrendDraw& d : draws_)
    out.push_back(drawstats::SpanOf(drawstats::MainValuesOf(d.zones, form_)));
  return out;
}

QStringList TTrendDraws::ValueLabels(size_t zone) const {
  QStringList labels;
  if (zone >= form_.zones.size()) return labels;
  const drawstats::TDrawZone& z = form_.zones[zone];
  for (int v = z.lo; v <= z.hi; ++v)
    labels << (form_.positional ? QString::number(v) : QString("%1").arg(v, 2, 10, QChar('0')));
  return labels;
}

}  // namespace ui
