/*
 * Turns a page key into a web address and opens it in the system browser. OpenClientPage settles
 * the lottery number, SignedWebLoginUrl builds the address, and an empty result means nothing is
 * opened. Keys in the page table get a login address on the trade host, signed with the stored
 * user's data; other keys get a plain action address under webRoot.
 */
#include "app/WebLogin.h"

#include <QCryptographicHash>
#include <QUrl>

#include "app/ClientSettings.h"
#include "app/TUserBaseInfo.h"
#include "platform/Clock.h"
#include "platform/SystemBrowser.h"

namespace app {

// Letters and digits pass through, a space becomes '+', and every other byte, '-' and '.'
// included, becomes '%' with two upper-case hex digits. Byte 0xE5 gives "%E5": the high half 14
// picks 'E', the low half 5 picks '5'.
QString UrlEscapeBytes(const QByteArray& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  QString out;
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += QChar(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {

// The match is exact and case-sensitive; known tells the caller whether the key was in the table.
QString PagePath(const QString& key, bool* known) {
  static const std::pair<const char*, const char*> kPages[] = {
      {"addmoney", "trade/index.html?path=/user/manage/addmoney.html"},
      {"account", "trade/index.html?path=/user/manage/mymaterial.html"},
      {"account_tikuan", "trade/index.html?path=/user/manage/takemoney.html"},
      {"hemai", "trade/index.html?path=/trade/home.html"},
      {"zchemai", "trade/index.html?path=/trade/zc/zc_ds_hm.html"},
      {"r9hemai", "trade/index.html?path=/trade/rj/rj_ds_hm.html"},
      {"jqhemai", "trade/index.html?path=/trade/jq/jq_ds_hm.html"},
      {"bqchemai", "trade/index.html?path=/trade/bq/bq_ds_hm.html"},
      {"bdhemai", "trade/dc/spf/index.html"},
  };
  for (const auto& [k, path] : kPages) {
    if (key == QLatin1String(k)) {
      *known = true;
      return QString::fromLatin1(path);
    }
  }
  *known = false;
  return QString();
}

}  // namespace

QString SignedWebLoginUrl(const QString& pageKey, int lotteryType, const QString& webRoot) {
  // These two keys have no page here, so the empty result makes OpenClientPage return without
  // opening a browser.
  if (pageKey == "autobuy" || pageKey == "autobuyone") return QString();
  bool known = false;
  const QString page = PagePath(pageKey, &known);
  if (!known) {
    // The key itself is sent as act, percent-encoded, and uid is always 0.
    return webRoot + QString("SoftInterFace/UserAction/CltAct.asp?uid=%1&LotID=%2&act=%3")
                         .arg(0)
                         .arg(lotteryType)
                         .arg(QString(QUrl::toPercentEncoding(pageKey)));
  }
  const TClientSettings& cs = ClientSettings();
  const TUserBaseInfo& user = UserBaseInfo();
  const QString createTime =
      platform::TClock::Instance().TimestampNow().toString("yyyy-MM-dd HH:mm:ss");
  const QString u = UrlEscapeBytes(user.userName.toUtf8());
  const QByteArray p = user.password.toUtf8();
  const QString pe = UrlEscapeBytes(p);
  // The hash depends on every byte and on the field order. It takes the user name escaped but the
  // password raw, while the address below carries the password escaped.
  const QByteArray signText =
      "signtype=1&merchantacctid=" + cs.merchantId.toUtf8() + "&username=" + u.toLatin1() +
      "&password=" + p + "&createtime=" + createTime.toLatin1() + "&key=" + cs.webSignKey.toUtf8();
  const QString sign =
      QString::fromLatin1(QCryptographicHash::hash(signText, QCryptographicHash::Md5).toHex())
          .toUpper();
  return cs.tradeHost +
         "user/login.go?input_charset=UTF-8&signtype=1&merchantacctid=" + cs.merchantId +
         "&username=" + u + "&password=" + pe + "&createtime=" + createTime + "&signmsg=" + sign +
         "&backurl=/" + page;
}

void OpenClientPage(const QString& pageKey, int mode, int lotteryType, int currentLottery,
                    const QString& webRoot) {
  // A lottery number below 1 stands for the current lottery.
  const int lot = lotteryType < 1 ? currentLottery : lotteryType;
  const QString url = SignedWebLoginUrl(pageKey, lot, webRoot);
  if (url.isEmpty()) return;
  // The embedded browser window belongs to a later part of the client; until it
  // exists every mode opens the system browser.
  (void)mode;
  platform::OpenInSystemBrowser(url);
}

}  // namespace app
