// The options window: machine facts, the update and draw options, the choice
// after a failed purchase and the proxy choice, kept in "instping.ini".
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace app {

class TAppSettings;

class TfrmConfig : public QDialog {
  Q_OBJECT
 public:
  TfrmConfig(TAppSettings* settings, QWidget* parent = nullptr);

  void Apply();  // "应 用"

 private:
  void Load();
  void UpdateProxyFields();

  TAppSettings* settings_;
  QTabWidget* pages_ = nullptr;
  QLabel* lblResolution_ = nullptr;
  QLabel* lblMemory_ = nullptr;
  QLabel* lblFreeMemory_ = nullptr;
  QLabel* lblCpu_ = nullptr;
  QCheckBox* chkAutoUpdate_ = nullptr;
  QCheckBox* chkAutoKj_ = nullptr;
  QRadioButton* rdbBuyOther_ = nullptr;
  QRadioButton* rdbBuyCancel_ = nullptr;
  QRadioButton* rdbUseProxy_ = nullptr;
  QRadioButton* rdbUseSysProxy_ = nullptr;
  QRadioButton* rdbNotUseProxy_ = nullptr;
  QLineEdit* edtProxyIP_ = nullptr;
  QLineEdit* edtProxyPort_ = nullptr;
};

}  // namespace app
