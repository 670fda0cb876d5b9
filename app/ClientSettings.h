// Settings of the build and of the installation that are not in the program
// folder's files: service addresses, the web hosts, the hotline numbers and the
// keys. Keys are secrets: they are read from a settings file only the user can
// read, or from the environment, and are never logged or shown.
#pragma once

#include <QString>

namespace app {

struct TClientSettings {
  QString serviceUrl;      // form-post address of the service
  QString verifyImageUrl;  // verification-image address
  QString signingKeyFile;  // file holding the envelope signing key
  QString webSignKey;      // 16-character key of the signed web address
  QString merchantId;      // merchant account id of the signed web address
  QString scrambleKey;     // 7-character key of the text scramble
  QString tradeHost;       // built-in trade web host, ending in "/"
  QString dataHost;        // built-in data web host, ending in "/"
  QString hotlineOld;      // the service's former hotline number
  QString hotlineNew;      // its current hotline number

  // Why the settings file was not read, empty when it was: a file that holds a
  // key must be private to the user (the text names the file and the chmod
  // that mends it). The values then come from the environment and defaults.
  QString refusal;

  // The settings file: BETDESK_SETTINGS, else "client.ini" in the folder of the
  // registry store. Environment values BETDESK_<KEY> (upper case) win over it.
  // A settings file holding a key that other users can read or write is refused.
  static QString SettingsFile();
  static TClientSettings Load();
};

// The process-wide settings, loaded on first use.
TClientSettings& ClientSettings();

}  // namespace app
