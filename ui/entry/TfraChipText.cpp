/*
 * Offers a plain text box as the entry frame and turns its lines into bet texts. Init and ClearAll
 * empty the box, SetBetText fills it, and GetBetText reads it back cleaned. SetLotInfo hands the
 * record to the base class and titles the box from it.
 */
#include "ui/entry/TfraChipText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "engine/TLotFuncBase.h"

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TfraChipText::TfraChipText(QWidget* parent) : TfraChipBase(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  lblTitle_ = new QLabel(this);
  lblTitle_->setObjectName("lblTitle");
  v->addWidget(lblTitle_);
  edtBets_ = new QPlainTextEdit(this);
  edtBets_->setObjectName("edtBets");
  edtBets_->setPlaceholderText(U("每行输入一注投注号码，例如 R5|01 02 03 04 05"));
  v->addWidget(edtBets_, 1);
  // Fires for changes made by code as well as by typing, so SetBetText and ClearAll also reach
  // Changed().
  connect(edtBets_, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
}

void TfraChipText::Init(const QString& text) {
  TfraChipBase::Init(text);
  edtBets_->clear();
}

int TfraChipText::SetBetText(const QString& text) {
  edtBets_->setPlainText(text);
  return 0;
}

QString TfraChipText::GetBetText() {
  EnsureInit();
  QStringList lines;
  for (const QString& line : edtBets_->toPlainText().split('\n')) {
    // Trimming also turns a line of blanks into an empty one, which is dropped: " A ", "  ", "B"
    // gives "A" and "B".
    const QString t = line.trimmed();
    if (!t.isEmpty()) lines << t;
  }
  return lines.join('\n');
}

QString TfraChipText::GetImportPrefix() {
  // The size is passed along with the pointer, so the conversion does not rely on a closing zero
  // byte.
  return lotInfo_.kind == 1 ? QString()
                            : QString::fromUtf8(TLotFuncBase::kDefaultPlay.data(),
                                                TLotFuncBase::kDefaultPlay.size());
}

void TfraChipText::MarkNumbers(const QString&, bool) {
  // A typed text has no number controls to enable.
}

void TfraChipText::SelectAll() { edtBets_->selectAll(); }

void TfraChipText::ClearAll() { edtBets_->clear(); }

void TfraChipText::SetLotInfo(const TLotInfoSet& info) {
  TfraChipBase::SetLotInfo(info);
  const QString zones = QString::fromStdString(info.zoneTitles);
  lblTitle_->setText(QString::fromStdString(info.name) +
                     (zones.isEmpty() ? QString() : U("  ") + zones));
}

}  // namespace ui
