// Where the lottery names of the installation come from. The engine reads no
// files itself: the layer that reads "user_http.dat" and "lot.dat" hands the
// engine an ILotteryNames once at start, and tests hand it a fixed list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ILotteryNames {
 public:
  virtual ~ILotteryNames() = default;
  // The name of the lottery, or empty when the installation does not know it.
  virtual std::string Name(int32_t id) const = 0;
};

// The usual source: the "ulot" lines of user_http.dat ("id=name"), then the
// "lottery" section of lot.dat (id -> name).
class TLotteryNameList : public ILotteryNames {
 public:
  TLotteryNameList(std::vector<std::string> ulotLines, std::map<int32_t, std::string> lotDat);
  std::string Name(int32_t id) const override;

 private:
  std::map<int32_t, std::string> offered_;
  std::map<int32_t, std::string> lotDat_;
};

// Sets the names the catalogue uses (nullptr: none). Safe to call from any
// thread; LotteryName calls made meanwhile see the old or the new list.
void SetLotteryNames(std::shared_ptr<const ILotteryNames> names);
std::shared_ptr<const ILotteryNames> LotteryNames();

// Service lottery and play numbers back to a LotteryType.
class TWbw2Qlv {
 public:
  static int32_t LotteryTypeOfServiceNo(int32_t serviceNo, int32_t playNo);
};
