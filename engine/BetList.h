// The customer's bet list: its entries, the rules by which a selection or a
// typed text becomes entries (counted by the engine, priced, checked against
// the fixed prize), the totals the main window shows and the checks made
// before a purchase opens. Pure: the client's windows and betcli share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotBuyBase.h"
#include "engine/TLotInfoSet.h"

// One bet-list entry as a value of its own: what tests and callers build and
// append.
struct TChipRec {
  std::string betText;    // one BetText
  int32_t betCount = 0;   // single bets it stands for
  int32_t money = 0;      // price at multiple 1, whole yuan
  bool noBanker = false;  // LotteryType 19 only: the BetText has no "$"

  bool operator==(const TChipRec&) const = default;
};

// One entry as read from the list: its BetText points into the list's text
// block and stays valid until the list is changed.
struct TChipView {
  std::string_view betText;
  int32_t betCount = 0;
  int32_t money = 0;
  bool noBanker = false;

  operator TChipRec() const { return TChipRec{std::string(betText), betCount, money, noBanker}; }
  bool operator==(const TChipView&) const = default;
  friend bool operator==(const TChipView& a, const TChipRec& b) {
    return a.betText == b.betText && a.betCount == b.betCount && a.money == b.money &&
           a.noBanker == b.noBanker;
  }
};

// The bet list. A list may hold a million imported entries, so an entry is
// not a string of its own: all BetTexts lie end to end, in list order, in one
// character block, and each entry keeps a 16-byte record (where its text
// starts, its bets, its price, its banker flag). An entry's text ends where
// the next one's starts. Entries are appended or removed, never changed in
// place, which keeps the texts in order.
class TArrChip {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TChipView;
    using difference_type = std::ptrdiff_t;
    using reference = TChipView;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const TArrChip* list, size_t at) : list_(list), at_(at) {}
    TChipView operator*() const { return (*list_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const TArrChip* list_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = TChipView;
  using size_type = size_t;

  TArrChip() = default;
  TArrChip(std::initializer_list<TChipRec> entries);
  TArrChip(size_t count, const TChipRec& entry);

  size_t size() const { return recs_.size(); }
  bool empty() const { return recs_.empty(); }
  // Bytes of text held by all entries together.
  size_t TextBytes() const { return text_.size(); }

  TChipView operator[](size_t i) const;
  TChipView at(size_t i) const;  // throws std::out_of_range past the end
  TChipView front() const { return (*this)[0]; }
  TChipView back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const TChipRec& entry) {
    Append(entry.betText, entry.betCount, entry.money, entry.noBanker);
  }
  void Append(std::string_view betText, int32_t betCount, int32_t money, bool noBanker);
  // Appends every entry of `more`.
  void Append(const TArrChip& more);
  // Room for `entries` entries and, when known, `textBytes` bytes of text.
  void reserve(size_t entries, size_t textBytes = 0);
  void clear();
  // Removes the rows of `rows`, which must be ascending, distinct and inside
  // the list, in one pass that also closes the gaps in the text block.
  void EraseSorted(const std::vector<int>& rows);

  bool operator==(const TArrChip& other) const;

 private:
  struct Rec {
    uint64_t start : 63;  // where the text begins in text_
    uint64_t noBanker : 1;
    int32_t betCount;
    int32_t money;
  };
  static_assert(sizeof(Rec) == 16);
  size_t EndOf(size_t i) const { return i + 1 < recs_.size() ? recs_[i + 1].start : text_.size(); }

  std::string text_;
  std::vector<Rec> recs_;
};

// The refusals of the bet list and of the purchase opening, as shown.
namespace chiptext {
inline constexpr char kEmptySelection[] = "对不起，投注结果为空，请检查投注复式是否正确！";
inline constexpr char kIncomplete[] = "对不起，请选择完整的投注复式！";
inline constexpr char kOverFixedPrize[] = "对不起，投注金额超过固定奖金！";
inline constexpr char kF2TooMany[] = "投注号码超过6个,超过固定奖金!";
inline constexpr char kSscOver300[] = "对不起，时时彩一次提交不能超过300条投注！";
inline constexpr char kNoBets[] = "对不起，请选择您要购买的投注号码！";
inline constexpr char kMultipleBelow1[] = "对不起，投注倍数不能小于1！";
inline constexpr char kAppendNeedsPlus[] = "生肖乐投注不允许追加投注，要取消追加投注继续提交吗？";
// A line, or a purchase, whose bets or amount do not fit the 32-bit members of
// the entry and of the purchase record (the service's own wording).
inline constexpr char kAmountTooLarge[] = "对不起，投注金额过大！";
}  // namespace chiptext

// What adding did.
struct TChipAddResult {
  int added = 0;         // entries appended (lines added before a refusal stay)
  bool cleared = false;  // LotteryType 19: the list was emptied first
  // The refusal that ended the adding ("" when none); the caller shows it only
  // when the customer asked (a program request adds silently).
  std::string message;
};

// Adds the lines of `text` (separated by line breaks) to `list` by the bet-list
// rules: 13001's "F2" limit, the single-bet expansion of 12, 16 and 18, the
// count of every line, the "F" lines of one bet, the fixed-prize check of the
// quick lotteries and of 33 and 52, and 19's never-mixed bankers (an entry's
// kind is read from its text). Blank lines are skipped; a text without any
// line adds nothing and gives kEmptySelection. A line whose bets or price do
// not fit the entry's 32-bit members gives kAmountTooLarge. `bonus` is the
// options file's prize source (MaxPrizeOfBets).
TChipAddResult AddBetText(TArrChip& list, const TLotInfoSet& info, std::string_view text,
                          const TLotBuyBase::TBonusSetting& bonus = {});

// Random bets: each text is added by the rules of AddBetText, so it is counted
// by the engine like a chosen one (a random text of a sum page stands for
// several bets); an empty text (the frame had none to give) or a refusal ends
// the adding, entries added before stay.
TChipAddResult AddRandomBets(TArrChip& list, const TLotInfoSet& info,
                             const std::vector<std::string>& texts,
                             const TLotBuyBase::TBonusSetting& bonus = {});

// Removes the given rows (any order, duplicates allowed), keeping the order of
// the rest; returns the row to select afterwards: the lowest removed index, or
// the last row when that is past the end; -1 when the list is empty. Rows
// outside the list are ignored; when nothing is removed the answer is 0 (-1
// for an empty list).
int DeleteChips(TArrChip& list, std::vector<int> rows);

// The request's bet text: the BetTexts in list order joined by ";".
std::string JoinBetTexts(const TArrChip& list);

// The totals the main window shows.
struct TChipTotals {
  int64_t bets = 0;   // sum of the entries' bet counts
  int64_t money = 0;  // yuan: sum of money × multiple × issues (issues below 1 count 1),
                      // × 1.5 rounded for 23529 with 追加投注
};
TChipTotals ChipTotals(const TArrChip& list, int64_t multiple, int64_t issueCount,
                       bool append23529);

// The opening checks of a purchase that need nothing but the list: 10401 and
// 13001 lists of more than 300 entries (kSscOver300), no bets (kNoBets), a
// multiple below 1 (kMultipleBelow1). "" when the purchase may go on.
std::string CheckPurchaseOpening(int32_t lotteryType, const TArrChip& list, int64_t multiple);

// "" when the totals and the multiple fit the 32-bit members of the purchase
// record (TLotBuyInfo), else kAmountTooLarge: such a purchase is refused
// rather than sent with wrapped amounts.
std::string CheckTotalsFit(const TChipTotals& totals, int64_t multiple);

// True when some entry of 23529 has no "+" (追加投注 is then not allowed).
bool AppendNotAllowed(const TArrChip& list);
