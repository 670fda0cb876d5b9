/*
 * Shows some facts about the machine and lets the user edit the stored options. The constructor
 * builds both tabs and then calls Load, which copies the options from the settings object into the
 * widgets. Nothing is written until Apply collects every widget into a new options record and
 * hands it back; OK does the same and then closes the dialog. Cancel only closes, so it does not
 * take back an earlier Apply.
 */
#include "app/TfrmConfig.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSysInfo>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "app/AppSettings.h"

namespace app {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Physical and free memory in whole megabytes, from the kernel's table.
void MemoryMb(qint64* total, qint64* free) {
  *total = *free = 0;
  QFile f("/proc/meminfo");
  // If the table cannot be opened both values stay 0, and the dialog shows "0 MB".
  if (!f.open(QIODevice::ReadOnly)) return;
  // Files under /proc report a size of zero, so the whole text is read at once instead of looping
  // until atEnd.
  for (const QByteArray& line : f.readAll().split('\n')) {
    // The values are padded with runs of blanks, which simplified reduces to one so that split
    // gives clean parts. "MemTotal:   16384000 kB" yields 16384000 as the second part, and
    // division by 1024 gives 16000 MB.
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    if (parts[0] == "MemTotal:") *total = parts[1].toLongLong() / 1024;
    if (parts[0] == "MemAvailable:") *free = parts[1].toLongLong() / 1024;
  }
}

// Picks a fixed label by architecture, not the real processor model: all x86_64 machines get the
// same text, and arm64 falls through to the last line.
QString ProcessorName() {
  const QString arch = QSysInfo::currentCpuArchitecture();
  if (arch == "i386") return "Intel 80386";
  if (arch == "x86_64" || arch == "i686") return "Intel Pentium";
  return U("其他类型");
}

}  // namespace

TfrmConfig::TfrmConfig(TAppSettings* settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  // The settings pointer is kept but not owned. It must not be null, because Load reads through it
  // before the constructor ends, and it must stay valid while the dialog can still apply.
  setObjectName("frmConfig");
  setWindowTitle(U("系统配置"));
  auto* v = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pgcConfig");
  v->addWidget(pages_);

  auto* general = new QWidget(pages_);
  auto* g = new QVBoxLayout(general);
  auto* machine = new QGroupBox(U("系统信息"), general);
  auto* m = new QGridLayout(machine);
  lblResolution_ = new QLabel(machine);
  lblResolution_->setObjectName("lblResolution");
  lblMemory_ = new QLabel(machine);
  lblMemory_->setObjectName("lblMemory");
  lblFreeMemory_ = new QLabel(machine);
  lblFreeMemory_->setObjectName("lblFreeMemory");
  lblCpu_ = new QLabel(machine);
  lblCpu_->setObjectName("lblCpu");
  auto* btnDisplay = new QPushButton(U("设置"), machine);
  btnDisplay->setObjectName("btnDisplay");
  // Display settings belong to the desktop; there is no portable way to open them.
  btnDisplay->setEnabled(false);
  m->addWidget(new QLabel(U("屏幕分辨率："), machine), 0, 0);
  m->addWidget(lblResolution_, 0, 1);
  m->addWidget(btnDisplay, 0, 2);
  m->addWidget(new QLabel(U("物理内存："), machine), 1, 0);
  m->addWidget(lblMemory_, 1, 1);
  m->addWidget(new QLabel(U("可用内存："), machine), 2, 0);
  m->addWidget(lblFreeMemory_, 2, 1);
  m->addWidget(new QLabel(U("处理器："), machine), 3, 0);
  m->addWidget(lblCpu_, 3, 1);
  g->addWidget(machine);
  chkAutoUpdate_ = new QCheckBox(U("软件启动时自动检测最新版本"), general);
  chkAutoUpdate_->setObjectName("chkAutoUpdate");
  chkAutoKj_ = new QCheckBox(U("软件启动后自动刷新开奖号码"), general);
  chkAutoKj_->setObjectName("chkAutoKj");
  g->addWidget(chkAutoUpdate_);
  g->addWidget(chkAutoKj_);
  auto* buy = new QGroupBox(U("购买失败时"), general);
  auto* b = new QVBoxLayout(buy);
  // Radio buttons exclude each other by parent widget. This pair has the group box to itself, as
  // the three proxy buttons have the network page; moving one to another parent would break the
  // exclusion.
  rdbBuyOther_ = new QRadioButton(U("购买其他未截止期号，完成交易"), buy);
  rdbBuyOther_->setObjectName("rdbBuyOther");
  rdbBuyCancel_ = new QRadioButton(U("取消本次交易，重新投注"), buy);
  rdbBuyCancel_->setObjectName("rdbBuyCancel");
  b->addWidget(rdbBuyOther_);
  b->addWidget(rdbBuyCancel_);
  g->addWidget(buy);
  g->addStretch();
  pages_->addTab(general, U("常规设置"));

  auto* net = new QWidget(pages_);
  auto* n = new QVBoxLayout(net);
  rdbUseSysProxy_ = new QRadioButton(U("使用系统代理设置"), net);
  rdbUseSysProxy_->setObjectName("rdbUseSysProxy");
  rdbNotUseProxy_ = new QRadioButton(U("不使用代理服务器"), net);
  rdbNotUseProxy_->setObjectName("rdbNotUseProxy");
  rdbUseProxy_ = new QRadioButton(U("使用下面的代理服务器设置"), net);
  rdbUseProxy_->setObjectName("rdbUseProxy");
  n->addWidget(rdbUseSysProxy_);
  n->addWidget(rdbNotUseProxy_);
  n->addWidget(rdbUseProxy_);
  auto* proxy = new QHBoxLayout;
  edtProxyIP_ = new QLineEdit(net);
  edtProxyIP_->setObjectName("edtProxyIP");
  edtProxyPort_ = new QLineEdit(net);
  edtProxyPort_->setObjectName("edtProxyPort");
  edtProxyPort_->setMaximumWidth(80);
  proxy->addWidget(new QLabel(U("地址："), net));
  proxy->addWidget(edtProxyIP_);
  proxy->addWidget(new QLabel(U("端口："), net));
  proxy->addWidget(edtProxyPort_);
  n->addLayout(proxy);
  n->addStretch();
  pages_->addTab(net, U("网络设置"));
  // One switch toggles two buttons, so the slot can run twice; that does no harm, as it only reads
  // the present state.
  for (QRadioButton* r : {rdbUseSysProxy_, rdbNotUseProxy_, rdbUseProxy_})
    connect(r, &QRadioButton::toggled, this, &TfrmConfig::UpdateProxyFields);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(U("确 定"), this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* apply = new QPushButton(U("应 用"), this);
  apply->setObjectName("btnApply");
  auto* cancel = new QPushButton(U("取 消"), this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(ok);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
  connect(apply, &QPushButton::clicked, this, &TfrmConfig::Apply);
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills widgets that must all exist by now.
  Load();
}

void TfrmConfig::Load() {
  if (QScreen* s = QGuiApplication::primaryScreen())
    lblResolution_->setText(QString("%1 × %2").arg(s->size().width()).arg(s->size().height()));
  qint64 total = 0, free = 0;
  MemoryMb(&total, &free);
  lblMemory_->setText(QString("%1 MB").arg(total));
  lblFreeMemory_->setText(QString("%1 MB").arg(free));
  lblCpu_->setText(QString("%1 × %2").arg(ProcessorName()).arg(QThread::idealThreadCount()));

  const TAppSettings::TOptions o = settings_->ReadOptions();
  // Clamps a stored page to the tabs there are: with two tabs, 5 becomes 1 and -3 becomes 0.
  pages_->setCurrentIndex(qBound(0, o.pageConfig, pages_->count() - 1));
  chkAutoUpdate_->setChecked(o.autoUpdate);
  chkAutoKj_->setChecked(o.autoKj);
  rdbBuyOther_->setChecked(o.buyFail);
  rdbBuyCancel_->setChecked(!o.buyFail);
  // Checking one button unchecks the others, so if several stored flags are true the last call
  // wins. If none is true, the system proxy is chosen, which keeps one button checked.
  rdbUseProxy_->setChecked(o.useProxy);
  rdbNotUseProxy_->setChecked(o.notUseProxy);
  rdbUseSysProxy_->setChecked(o.useSysProxy || (!o.useProxy && !o.notUseProxy));
  edtProxyIP_->setText(o.proxyIp);
  edtProxyPort_->setText(o.proxyPort);
  // Called directly, since toggled is not sent when a button already has the loaded state.
  UpdateProxyFields();
}

void TfrmConfig::UpdateProxyFields() {
  edtProxyIP_->setEnabled(rdbUseProxy_->isChecked());
  edtProxyPort_->setEnabled(rdbUseProxy_->isChecked());
}

void TfrmConfig::Apply() {
  // Starts from a fresh record and not from the stored one. A new option therefore has to be set
  // here as well as in Load, or each Apply would overwrite it with the record's initial value.
  TAppSettings::TOptions o;
  o.pageConfig = pages_->currentIndex();
  o.autoUpdate = chkAutoUpdate_->isChecked();
  o.autoKj = chkAutoKj_->isChecked();
  o.buyFail = rdbBuyOther_->isChecked();
  o.useProxy = rdbUseProxy_->isChecked();
  o.useSysProxy = rdbUseSysProxy_->isChecked();
  o.notUseProxy = rdbNotUseProxy_->isChecked();
  // Read even when the fields are disabled, so the proxy address and port are kept while another
  // proxy choice is in use.
  o.proxyIp = edtProxyIP_->text().trimmed();
  o.proxyPort = edtProxyPort_->text().trimmed();
  settings_->WriteOptions(o);
}

}  // namespace app
