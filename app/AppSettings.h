// The three settings files of the program folder: "instping.ini" (the client's
// own settings), "user_http.dat" (installation values and the offered lotteries)
// and "lot.dat" (lottery names), all GBK.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "platform/IniFile.h"

namespace app {

struct TLotteryEntry {
  int lotteryType = 0;
  QString name;
};

class TAppSettings {
 public:
  // Opens the three files in the data folder.
  TAppSettings();
  explicit TAppSettings(const QString& folder);

  platform::TIniFile& Client() { return *client_; }      // instping.ini
  platform::TIniFile& UserHttp() { return *userHttp_; }  // user_http.dat
  platform::TIniFile& LotDat() { return *lotDat_; }      // lot.dat

  // Reads "app_name", "agent", "agentid" and the lottery list of section "ulot";
  // false when the file cannot be read as settings (the values read stay).
  bool LoadAppSettings();
  // Writes the lottery list back into section "ulot" and flushes the file.
  bool SaveLotteryList();

  const QString& AppName() const { return appName_; }
  const QString& AgentName() const { return agentName_; }
  int AgentId() const { return agentId_; }
  std::vector<TLotteryEntry>& LotteryList() { return lotteries_; }
  const std::vector<TLotteryEntry>& LotteryList() const { return lotteries_; }
  // "LotteryType=name" lines.
  QStringList LotteryListLines() const;
  bool InLotteryList(int lotteryType) const;
  // The name from the lottery list, else lot.dat, else "未知彩票".
  QString LotteryName(int lotteryType) const;

  // Minutes before the close at which the client stops selling an issue:
  // above 25 reads as 2, below 0 as 0.
  int PreEndMinutes(int lotteryType) const;
  QString WebRoot() const;
  QString DataRoot() const;

  // The options of the options window.
  struct TOptions {
    bool autoUpdate = false;
    bool autoKj = true;
    bool buyFail = true;
    int pageConfig = 0;
    bool useProxy = false;
    bool useSysProxy = true;
    bool notUseProxy = false;
    QString proxyIp;
    QString proxyPort;
  };
  TOptions ReadOptions() const;
  bool WriteOptions(const TOptions& o);

  // The hotline line of the main window; a former hotline number is replaced by
  // the current one and written back.
  QString CorpInfo();
  QString AgentInfo() const;

 private:
  std::unique_ptr<platform::TIniFile> client_;
  std::unique_ptr<platform::TIniFile> userHttp_;
  std::unique_ptr<platform::TIniFile> lotDat_;
  QString appName_;
  QString agentName_;
  int agentId_ = 0;
  std::vector<TLotteryEntry> lotteries_;
};

// Application-name rule: default "购彩客户端", the unscrambled "app_name" when
// present, with "彩票代购客户端" widened to "彩票合买代购客户端" once.
QString ApplicationName(const QString& storedAppName);

}  // namespace app
