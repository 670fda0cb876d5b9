#include "app/ClientSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/RegistryStore.h"

namespace app {

QString TClientSettings::SettingsFile() {
  const QString env = qEnvironmentVariable("BETDESK_SETTINGS");
  if (!env.isEmpty()) return env;
  return QFileInfo(platform::TRegistryStore::StoreFile()).absolutePath() + "/client.ini";
}

namespace {

QString Value(const QSettings& s, const char* key, const QString& def = QString()) {
  const QString env = qEnvironmentVariable(("BETDESK_" + QByteArray(key).toUpper()).constData());
  if (!env.isEmpty()) return env;
  return s.value(QString("client/") + key, def).toString();
}

QString WithSlash(QString url) {
  if (!url.isEmpty() && !url.endsWith('/')) url += '/';
  return url;
}

}  // namespace

TClientSettings TClientSettings::Load() {
  QSettings s(SettingsFile(), QSettings::IniFormat);
  TClientSettings c;
  c.serviceUrl = Value(s, "service_url", "http://127.0.0.1:8080/client/rbc.svc");
  QString image = c.serviceUrl;
  image.replace("/client/rbc.svc", "/client/yzm.yzm");
  c.verifyImageUrl = Value(s, "verify_image_url", image);
  c.signingKeyFile = Value(s, "signing_key_file");
  c.webSignKey = Value(s, "web_sign_key");
  c.merchantId = Value(s, "merchant_id");
  c.scrambleKey = Value(s, "scramble_key");
  c.tradeHost = WithSlash(Value(s, "trade_host", "http://127.0.0.1:8080/"));
  c.dataHost = WithSlash(Value(s, "data_host", "http://127.0.0.1:8080/"));
  c.hotlineOld = Value(s, "hotline_old");
  c.hotlineNew = Value(s, "hotline_new");
  return c;
}

TClientSettings& ClientSettings() {
  static TClientSettings settings = TClientSettings::Load();
  return settings;
}

}  // namespace app
