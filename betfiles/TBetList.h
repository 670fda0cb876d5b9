// A list of bet lines kept in one buffer. Import files run to millions of
// lines; a string object per line would cost several times the file size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace betfiles {

class TBetList {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  void clear();

  std::string_view operator[](std::size_t i) const;
  void push_back(std::string_view line);
  void Append(const TBetList& other);

  // Drops every line and gives the memory back.
  void Release();

  std::vector<std::string> ToVector() const;

  class const_iterator {
   public:
    const_iterator(const TBetList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const TBetList* list_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::string data_;
  std::vector<std::size_t> ends_;
};

}  // namespace betfiles
