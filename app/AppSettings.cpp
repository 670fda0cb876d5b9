/*
 * Keeps the three settings files open behind one object and splits them by use. LoadAppSettings
 * copies the names, agent and lottery list of user_http.dat into members and hands the lottery
 * names on to the rest of the program, so the list accessors have nothing to show before it has
 * run. The options, hosts and selling margin are not cached: each call reads them from the file
 * object. Edits to the list stay in memory until SaveLotteryList writes them.
 */
#include "app/AppSettings.h"

#include "app/ClientSettings.h"
#include "app/Scramble.h"
#include "engine/Catalogue.h"
#include "platform/DataFolder.h"

namespace app {

TAppSettings::TAppSettings() : TAppSettings(platform::DataFolder()) {}

TAppSettings::TAppSettings(const QString& folder) {
  // The file names are appended directly, so the folder must end in a slash: "data" becomes
  // "data/" and then "data/lot.dat".
  QString f = folder;
  if (!f.endsWith('/')) f += '/';
  client_ = std::make_unique<platform::TIniFile>(f + "instping.ini");
  userHttp_ = std::make_unique<platform::TIniFile>(f + "user_http.dat");
  lotDat_ = std::make_unique<platform::TIniFile>(f + "lot.dat");
  // An empty stored name yields the default, so AppName() has a value even before LoadAppSettings
  // runs.
  appName_ = ApplicationName(QString());
}

QString ApplicationName(const QString& storedAppName) {
  QString name = QString::fromUtf8("购彩客户端");
  if (!storedAppName.isEmpty()) name = Unscramble(storedAppName);
  const QString narrow = QString::fromUtf8("彩票代购客户端");
  const int at = name.indexOf(narrow);
  // The widened name has two characters between "彩票" and "代购", so it no longer contains the narrow
  // form and passing it through again changes nothing. The built-in default does not contain it
  // either.
  if (at >= 0) name.replace(at, narrow.size(), QString::fromUtf8("彩票合买代购客户端"));
  return name;
}

bool TAppSettings::LoadAppSettings() {
  userHttp_->Reload();
  appName_ = ApplicationName(userHttp_->ReadString("System", "app_name", ""));
  const QString agent = userHttp_->ReadString("System", "agent", "");
  agentName_ = agent.isEmpty() ? QString() : Unscramble(agent);
  agentId_ = userHttp_->ReadInteger("System", "agentid", 0);
  // Cleared first, so that a second load replaces the list instead of doubling it.
  lotteries_.clear();
  for (const QString& key : userHttp_->ReadSection("ulot")) {
    bool ok = false;
    const int lot = key.toInt(&ok);
    // toInt gives 0 for a key that is not a number; without this check such a key would be listed
    // as lottery 0.
    if (!ok) continue;
    lotteries_.push_back({lot, userHttp_->ReadString("ulot", key, "").trimmed()});
  }
  // The names every window and the engine's catalogue give a lottery (draw
  // panels, records): the offered list's first, then lot.dat's.
  std::vector<std::string> offered;
  // The list order is kept here, while the map below is keyed by number: where two keys read as
  // the same number, such as "5" and "05", the later one in lot.dat wins.
  for (const TLotteryEntry& e : lotteries_)
    offered.push_back(std::to_string(e.lotteryType) + "=" + e.name.toStdString());
  std::map<int32_t, std::string> known;
  for (const QString& key : lotDat_->ReadSection("lottery")) {
    bool ok = false;
    const int lot = key.toInt(&ok);
    if (ok) known[lot] = lotDat_->ReadString("lottery", key, "").trimmed().toStdString();
  }
  SetLotteryNames(std::make_shared<TLotteryNameList>(std::move(offered), std::move(known)));
  return true;
}

bool TAppSettings::SaveLotteryList() {
  userHttp_->BeginUpdate();
  // Erasing before writing makes a lottery that was removed from the list in memory leave the file
  // as well. Keys that the load skipped as non-numeric go with it.
  userHttp_->EraseSection("ulot");
  for (const TLotteryEntry& e : lotteries_)
    userHttp_->WriteString("ulot", QString::number(e.lotteryType), e.name);
  return userHttp_->UpdateFile();
}

QStringList TAppSettings::LotteryListLines() const {
  QStringList lines;
  for (const TLotteryEntry& e : lotteries_) lines << QString::number(e.lotteryType) + "=" + e.name;
  return lines;
}

bool TAppSettings::InLotteryList(int lotteryType) const {
  for (const TLotteryEntry& e : lotteries_)
    if (e.lotteryType == lotteryType) return true;
  return false;
}

QString TAppSettings::LotteryName(int lotteryType) const {
  // The first entry with this number decides, even when its name is empty; lot.dat is asked only
  // for a lottery that is not in the list.
  for (const TLotteryEntry& e : lotteries_)
    if (e.lotteryType == lotteryType) return e.name;
  return lotDat_->ReadString("lottery", QString::number(lotteryType),
                             QString::fromUtf8("未知彩票"));
}

int TAppSettings::PreEndMinutes(int lotteryType) const {
  // A missing key reads as 2, the same value an entry that is too large falls back to: 25 stays
  // 25, 26 becomes 2.
  const int v = client_->ReadInteger("lottery", "PreEnd_" + QString::number(lotteryType), 2);
  // A negative value would keep selling an issue after its close.
  if (v < 0) return 0;
  return v > 25 ? 2 : v;
}

QString TAppSettings::WebRoot() const {
  const QString v = client_->ReadString("System", "url_webroot", "");
  // Anything under 6 characters is taken as not set, so "" and "http" both give the built-in host.
  // A longer value is returned as stored, with no slash added.
  return v.size() < 6 ? ClientSettings().tradeHost : v;
}

QString TAppSettings::DataRoot() const {
  const QString v = client_->ReadString("System", "url_datroot", "");
  return v.size() < 6 ? ClientSettings().dataHost : v;
}

TAppSettings::TOptions TAppSettings::ReadOptions() const {
  // The fallbacks below equal the initial values in TOptions, so an empty file reads as a fresh
  // TOptions. Change both together, and keep the key names in step with WriteOptions.
  TOptions o;
  const platform::TIniFile& c = *client_;
  o.autoUpdate = c.ReadBool("System", "autoupdate", false);
  o.autoKj = c.ReadBool("System", "autokj", true);
  o.buyFail = c.ReadBool("System", "buyfail", true);
  o.pageConfig = c.ReadInteger("System", "pageConfig", 0);
  o.useProxy = c.ReadBool("System", "rdbUseProxy", false);
  o.useSysProxy = c.ReadBool("System", "rdbUseSysProxy", true);
  o.notUseProxy = c.ReadBool("System", "rdbNotUseProxy", false);
  o.proxyIp = c.ReadString("System", "edtProxyIP", "");
  o.proxyPort = c.ReadString("System", "edtProxyPort", "");
  return o;
}

bool TAppSettings::WriteOptions(const TOptions& o) {
  platform::TIniFile& c = *client_;
  c.BeginUpdate();
  c.WriteBool("System", "autoupdate", o.autoUpdate);
  c.WriteBool("System", "autokj", o.autoKj);
  c.WriteBool("System", "buyfail", o.buyFail);
  c.WriteInteger("System", "pageConfig", o.pageConfig);
  c.WriteBool("System", "rdbUseProxy", o.useProxy);
  c.WriteBool("System", "rdbUseSysProxy", o.useSysProxy);
  c.WriteBool("System", "rdbNotUseProxy", o.notUseProxy);
  c.WriteString("System", "edtProxyIP", o.proxyIp);
  c.WriteString("System", "edtProxyPort", o.proxyPort);
  return c.UpdateFile();
}

QString TAppSettings::CorpInfo() {
  const QString raw = userHttp_->ReadString("System", "corpinfo", "");
  // Everything before the first digit is a label and is cut off: "Tel 123 " gives "123", and a
  // text with no digit gives an empty string. Only the digits 0 to 9 count, not full-width ones.
  int first = -1;
  for (int i = 0; i < raw.size(); ++i) {
    if (raw[i] >= QLatin1Char('0') && raw[i] <= QLatin1Char('9')) {
      first = i;
      break;
    }
  }
  QString text = first < 0 ? QString() : raw.mid(first).trimmed();
  const TClientSettings& cs = ClientSettings();
  // Without the test for an empty old number, a text with no digits would equal an unset
  // hotlineOld and be overwritten with the new number.
  if (!cs.hotlineOld.isEmpty() && text == cs.hotlineOld) {
    text = cs.hotlineNew;
    userHttp_->WriteString("System", "corpinfo", text);
  }
  return text;
}

QString TAppSettings::AgentInfo() const { return userHttp_->ReadString("System", "agentinfo", ""); }

}  // namespace app
