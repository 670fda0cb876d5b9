/*
 * Asks for one line of text, filters the characters as they are typed and refuses an empty line or
 * a malformed pool result when OK is pressed. InputText builds the dialog on the stack and sets it
 * up, then runs it modally or, while a TInputHook is alive, feeds it the next queued answer
 * through Type and btnOKClick, so both ways pass the same checks. The hook in force sits in the
 * file-wide gHook, so nested hooks must be destroyed in the reverse order of their creation.
 */
#include "app/TfrmInput.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/LotteryTable.h"
#include "platform/MessageBox.h"

namespace app {

namespace {

TInputHook* gHook = nullptr;

const char kEmptyInput[] = "对不起，输入内容不能为空！";
const char kBadPoolText[] = "数据不合法,请重新录入 !";

}  // namespace

// A new hook remembers the one it displaces and the destructor puts that one back, so an inner
// hook hides the outer one just for its own lifetime.
TInputHook::TInputHook() : previous_(gHook) { gHook = this; }
TInputHook::~TInputHook() { gHook = previous_; }

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInput");
  setWindowTitle(QString::fromUtf8("输入"));
  lblInfo_ = new QLabel(this);
  lblInfo_->setObjectName("lblInfo");
  lblInfo_->setWordWrap(true);
  edtVal_ = new QLineEdit(this);
  edtVal_->setObjectName("edtVal");
  edtVal_->installEventFilter(this);
  btnOK_ = new QPushButton(QString::fromUtf8("确定(&O)"), this);
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  btnClose_ = new QPushButton(QString::fromUtf8("取消(&C)"), this);
  btnClose_->setObjectName("btnClose");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnClose_);
  auto* box = new QVBoxLayout(this);
  box->addWidget(lblInfo_);
  box->addWidget(edtVal_);
  box->addLayout(buttons);
  setMinimumWidth(320);

  connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmInput::InputText(QWidget* parent, const QString& info, const QString& initial,
                             const QString& caption, const QString& allowedChars, int lotteryType) {
  TfrmInput dlg(parent);
  dlg.SetInfo(info);
  dlg.edtVal_->setText(initial);
  dlg.SetAllowedChars(allowedChars);
  dlg.SetLotteryType(lotteryType);
  if (!caption.isEmpty()) dlg.setWindowTitle(caption);
  if (gHook) {
    // The question is recorded before an answer is looked for, so it is listed even when the queue
    // is empty, which counts as cancel.
    gHook->asked_.push_back({info, initial, dlg.windowTitle()});
    std::optional<QString> typed;
    if (!gHook->answers_.empty()) {
      typed = gHook->answers_.front();
      gHook->answers_.pop_front();
    }
    if (!typed) return QString();
    // Type inserts into what the edit already holds, so without this the answer would be joined to
    // the initial text.
    dlg.edtVal_->clear();
    dlg.Type(*typed);
    return dlg.btnOKClick() ? dlg.edtVal_->text() : QString();
  }
  return dlg.exec() == QDialog::Accepted ? dlg.edtVal_->text() : QString();
}

void TfrmInput::SetValue(const QString& text) { edtVal_->setText(text.trimmed()); }

QString TfrmInput::NormalisedValue(const QString& text) {
  // Trimming comes first, so a full-width space at either end is dropped and does not turn into a
  // comma.
  QString v = text.trimmed();
  v.replace(QString::fromUtf8("，"), ",");
  v.replace(QString::fromUtf8("　"), ",");
  v.replace("  ", " ");
  v.replace(QString::fromUtf8("—"), ",");
  return v;
}

QString TfrmInput::GetValue() const { return NormalisedValue(edtVal_->text()); }

void TfrmInput::SetInfo(const QString& info) {
  // Prompts are written with CR LF; a label breaks at LF alone.
  lblInfo_->setText(QString(info).replace("\r\n", "\n"));
}

bool TfrmInput::Accepts(QChar c) const {
  return c == QChar('\b') || allowedChars_.isEmpty() || allowedChars_.contains(c);
}

void TfrmInput::Type(const QString& text) {
  for (QChar c : text)
    if (Accepts(c)) edtVal_->insert(QString(c));
}

bool TfrmInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtVal_ && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without a character (arrows, delete) are editing, not typing.
    for (QChar c : text)
      if (c.isPrint() && !Accepts(c)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edtVal_->setFocus();
}

// The item count must match the pool exactly. With "3" and "1" in the pool's character set, the
// item "31" passes and "33" fails; spaces around an item are ignored. A lottery without an entry
// in the table accepts every text.
bool TfrmInput::PoolTextValid(int lotteryType, const QString& text) {
  const TTypedPool* pool = TypedPoolOf(lotteryType);
  if (!pool) return true;
  const QStringList items = text.split(',');
  if (items.size() != pool->items) return false;
  const QString chars = QString::fromLatin1(pool->chars);
  for (const QString& raw : items) {
    const QString item = raw.trimmed();
    if (item.size() > 3) return false;
    for (qsizetype i = 0; i < item.size(); ++i) {
      if (!chars.contains(item[i])) return false;
      // "33" or "11" names one result twice.
      if (i + 1 < item.size() && item[i] == item[i + 1]) return false;
    }
  }
  return true;
}

// A failed check leaves the dialog open for another try; under a hook, InputText returns "" in
// that case.
bool TfrmInput::btnOKClick() {
  const QString text = edtVal_->text().trimmed();
  if (text.isEmpty()) {
    platform::ShowWarning(QString::fromUtf8(kEmptyInput), this);
    return false;
  }
  if (!PoolTextValid(lotteryType_, text)) {
    platform::ShowError(QString::fromUtf8(kBadPoolText), this);
    return false;
  }
  accept();
  return true;
}

}  // namespace app
