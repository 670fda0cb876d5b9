// The signed address that opens the service's web pages already logged in.
#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The form-escaping of the wire: letters and digits pass, a space becomes "+",
// every other byte "%XX" (upper-case digits).
QString UrlEscapeBytes(const QByteArray& bytes);

// Signed address of a page key; "" for "autobuy" and "autobuyone"; unknown keys
// give the web root's action address instead. lotteryType is the one given.
QString SignedWebLoginUrl(const QString& pageKey, int lotteryType, const QString& webRoot);

// Opens the address: mode 1 in the system browser, other modes in the embedded
// browser window, which falls back to the system browser while none exists.
// A LotteryType below 1 means the current lottery.
void OpenClientPage(const QString& pageKey, int mode, int lotteryType, int currentLottery,
                    const QString& webRoot);

}  // namespace app
