/*
 * Lines lie back to back in one buffer, and each line's end offset marks where the next begins.
 */
#include "betfiles/TBetList.h"

namespace betfiles {

void TBetList::clear() {
  data_.clear();
  ends_.clear();
}

// Swapping with empty temporaries frees the capacity that clear() may keep.
void TBetList::Release() {
  std::string().swap(data_);
  std::vector<std::size_t>().swap(ends_);
}

std::string_view TBetList::operator[](std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(data_).substr(begin, ends_[i] - begin);
}

void TBetList::push_back(std::string_view line) {
  data_.append(line);
  ends_.push_back(data_.size());
}

void TBetList::Append(const TBetList& other) {
  // Taken before the append, since the other list's offsets count from its own start.
  const std::size_t base = data_.size();
  data_.append(other.data_);
  ends_.reserve(ends_.size() + other.ends_.size());
  for (std::size_t end : other.ends_) ends_.push_back(base + end);
}

std::vector<std::string> TBetList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::string_view line : *this) out.emplace_back(line);
  return out;
}

}  // namespace betfiles
