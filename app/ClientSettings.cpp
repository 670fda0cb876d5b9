/*
 * Gathers the installation's settings once per process. Load picks the settings file, checks that
 * it is private if it holds a key, then looks up each value in the environment, the file and the
 * built-in default, in that order. Other code reads the result through ClientSettings().
 */
#include "app/ClientSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "common/PrivateFile.h"
#include "platform/RegistryStore.h"

namespace app {

QString TClientSettings::SettingsFile() {
  const QString env = qEnvironmentVariable("BETDESK_SETTINGS");
  if (!env.isEmpty()) return env;
  return QFileInfo(platform::TRegistryStore::StoreFile()).absolutePath() + "/client.ini";
}

namespace {

// The keys among the settings: secrets that make the file a secret too.
const char* const kSecretKeys[] = {"web_sign_key", "scramble_key"};

// The key "trade_host" is looked up as BETDESK_TRADE_HOST, then as "client/trade_host" in the
// file. An empty environment value counts as unset, and a null s skips the file.
QString Value(const QSettings* s, const char* key, const QString& def = QString()) {
  const QString env = qEnvironmentVariable(("BETDESK_" + QByteArray(key).toUpper()).constData());
  if (!env.isEmpty()) return env;
  return s ? s->value(QString("client/") + key, def).toString() : def;
}

QString WithSlash(QString url) {
  if (!url.isEmpty() && !url.endsWith('/')) url += '/';
  return url;
}

}  // namespace

TClientSettings TClientSettings::Load() {
  const QString file = SettingsFile();
  QSettings settings(file, QSettings::IniFormat);
  TClientSettings c;
  const QSettings* s = &settings;
  for (const char* key : kSecretKeys) {
    // Only keys stored in the file matter here; one that comes from the environment does not call
    // for the check.
    if (settings.value(QString("client/") + key).toString().isEmpty()) continue;
    const std::string problem = common::PrivateFileProblem(QFile::encodeName(file).toStdString());
    if (!problem.empty()) {
      c.refusal = QString::fromLocal8Bit(problem.c_str());
      // A refused file is dropped whole, so its addresses and hotline numbers are ignored along
      // with the keys. One check settles it for both keys, hence the break.
      s = nullptr;
    }
    break;
  }
  c.serviceUrl = Value(s, "service_url", "http://127.0.0.1:8080/client/rbc.svc");
  QString image = c.serviceUrl;
  // The picture address follows the service address when that contains "/client/rbc.svc";
  // otherwise the replacement finds nothing and the default is the service address itself.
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
