/*
 * Turns text from the entry window, random draws and imported files into the entries of one bet
 * list, and keeps its totals on screen. A command changes the entries through model_ and then
 * calls ListChanged, which refreshes totals_ and its labels and emits chipsChanged. totals_ also
 * depends on the multiple box, issueCount_ and append_, so a change of one of these runs
 * RecomputeTotals. SelectionChanged prices the selection not yet added, apart from those totals.
 * Purchases and chases leave the panel only as signals, and SetLottery starts it over.
 */
#include "ui/entry/TfraChipList.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "betfiles/TResultFormat.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "ui/entry/BetImport.h"
#include "ui/entry/BetListFile.h"
#include "ui/entry/ChipListModel.h"
#include "ui/entry/TfrmChip.h"
#include "ui/entry/TfrmResultView.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Suggestions for the multiple box, which takes typed values too. The first must stay 1, because
// BuildUi and ResetMultiple choose index 0 as the starting multiple.
const int kMultiples[] = {1,   2,   3,   4,   5,   6,   7,   8,    9,    10,  11,  12,
                          13,  14,  15,  16,  17,  18,  19,  20,   25,   30,  35,  40,
                          45,  50,  60,  70,  80,  90,  100, 150,  200,  250, 300, 350,
                          400, 450, 500, 600, 700, 800, 900, 1000, 2000, 5000};

// The file dialog's filter text of a lottery's family, in the list's order so
// that the chosen index selects the reader.
QString ImportFilter(const TLotInfoSet& info) {
  QStringList filters;
  const auto family = betfiles::BetFileFamily(info.id, info.kind);
  for (const betfiles::TFileFilter& f : betfiles::TResultFormat::FilterList(family)) {
    // Patterns come separated by semicolons, but a Qt filter wants spaces inside its brackets and
    // keeps ";;" for the gap between filters: title T with "*.txt;*.dat" becomes "T (*.txt
    // *.dat)".
    QString patterns = QString::fromStdString(f.pattern);
    patterns.replace(';', ' ');
    filters << QString::fromStdString(f.title) + " (" + patterns + ")";
  }
  return filters.join(";;");
}

}  // namespace

TfraChipList::TfraChipList(QWidget* parent) : QFrame(parent) {
  setObjectName("fraChipList");
  // Starts between 0 and 99999 and only grows from there: AddRandom adds to it before each draw.
  runningSeed_ = QRandomGenerator::global()->bounded(100000);
  BuildUi();
  // Writes to labels and reads the model, so it can run only after BuildUi has made them.
  RecomputeTotals();
}

// The job is a child of the panel, but children go only in the base destructor, after the panel's
// own members. Deleting it here ends it while those members still exist; without an import the
// pointer is null and delete does nothing.
TfraChipList::~TfraChipList() { delete import_; }

QAction* TfraChipList::MakeAction(const char* name, const char* text, const QKeySequence& key) {
  auto* a = new QAction(U(text), this);
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  // Qt fires a shortcut only for an action that belongs to a widget. Those of Ctrl+I, F5 and F6
  // are in no menu, so without this line the keys would do nothing.
  addAction(a);
  return a;
}

void TfraChipList::BuildUi() {
  model_ = new TChipListModel(this);
  lvwChip_ = new QTableView(this);
  lvwChip_->setObjectName("lvwChip");
  lvwChip_->setModel(model_);
  lvwChip_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwChip_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvwChip_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwChip_->setShowGrid(false);
  lvwChip_->setWordWrap(false);
  // Every row the same height, never measured: a million rows scroll like ten.
  QHeaderView* rows = lvwChip_->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(lvwChip_->fontMetrics().height() + 4);
  QHeaderView* cols = lvwChip_->horizontalHeader();
  cols->setSectionResizeMode(QHeaderView::Interactive);
  // The header has sections only once a model is set, so the widths must come after setModel.
  cols->resizeSection(0, 8);
  cols->resizeSection(1, 60);
  cols->setStretchLastSection(true);
  lvwChip_->setContextMenuPolicy(Qt::CustomContextMenu);

  QAction* actAdd = MakeAction("actChipAdd", "添加投注(&I)", QKeySequence("Ctrl+I"));
  QAction* actDelete = MakeAction("actChipDelete", "删除选中投注(&D)", QKeySequence("Ctrl+D"));
  QAction* actClear = MakeAction("actChipClear", "清除全部投注(&L)", QKeySequence());
  QAction* actView = MakeAction("actResultView", "投注结果查看", QKeySequence());
  QAction* actImport = MakeAction("actImport", "导入投注结果", QKeySequence());
  QAction* actSave = MakeAction("actSave", "保存投注结果", QKeySequence());
  QAction* actBuy = MakeAction("actChip", "发起代购(&C)", QKeySequence(Qt::Key_F5));
  QAction* actLaunch = MakeAction("actHeMai", "发起合买(&M)", QKeySequence(Qt::Key_F6));
  connect(actAdd, &QAction::triggered, this, [this] { AddSelection(true); });
  connect(actDelete, &QAction::triggered, this, &TfraChipList::DeleteSelected);
  connect(actClear, &QAction::triggered, this, &TfraChipList::ClearChips);
  connect(actView, &QAction::triggered, this, &TfraChipList::ShowResultView);
  connect(actImport, &QAction::triggered, this, &TfraChipList::ImportWithDialog);
  connect(actSave, &QAction::triggered, this, &TfraChipList::SaveChips);
  connect(actBuy, &QAction::triggered, this, [this] { emit purchaseRequested(0); });
  connect(actLaunch, &QAction::triggered, this, [this] { emit purchaseRequested(1); });

  mnuChip_ = new QMenu(this);
  mnuChip_->setObjectName("mnuChip");
  for (QAction* a : {actDelete, actClear, actView, actImport, actSave}) mnuChip_->addAction(a);
  // A scroll area reports the click in viewport coordinates. Mapping it from the table itself
  // would put the menu too high by the height of the column header.
  connect(lvwChip_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuChip_->popup(lvwChip_->viewport()->mapToGlobal(at)); });
  connect(lvwChip_, &QAbstractItemView::doubleClicked, this, [this] { ShowResultView(); });

  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(U(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  btnChipAdd_ = button("btnChipAdd", "添加投注(&I)");
  // The number of bets travels in the "tag" property, which the shared click handler below hands
  // to AddRandom.
  btnChipRand1_ = button("btnChipRand1", "机选1注");
  btnChipRand1_->setProperty("tag", 1);
  btnChipRand5_ = button("btnChipRand5", "机选5注");
  btnChipRand5_->setProperty("tag", 5);
  btnChipDelete_ = button("btnChipDelete", "删除(&D)");
  btnChipClear_ = button("btnChipClear", "全部清除(&L)");
  RzBmpButton1_ = button("RzBmpButton1", "导入投注结果");
  btnChip_ = button("btnChip", "发起代购(&C)");
  btnTrace_ = button("btnTrace", "追号(&Z)");
  btnHeMai_ = button("btnHeMai", "发起合买");
  // Where an action exists the button triggers it instead of calling the handler, so button, menu
  // and shortcut take one path and disabling the action stops them all.
  connect(btnChipAdd_, &QPushButton::clicked, actAdd, &QAction::trigger);
  for (QPushButton* b : {btnChipRand1_, btnChipRand5_})
    connect(b, &QPushButton::clicked, this, [this, b] { AddRandom(b->property("tag").toInt()); });
  connect(btnChipDelete_, &QPushButton::clicked, actDelete, &QAction::trigger);
  connect(btnChipClear_, &QPushButton::clicked, actClear, &QAction::trigger);
  connect(RzBmpButton1_, &QPushButton::clicked, actImport, &QAction::trigger);
  connect(btnChip_, &QPushButton::clicked, actBuy, &QAction::trigger);
  connect(btnTrace_, &QPushButton::clicked, this, [this] { emit chaseRequested(); });
  // Not the same as F6: actLaunch emits purchaseRequested(1), while this button has its own
  // signal.
  connect(btnHeMai_, &QPushButton::clicked, this, [this] { emit syndicateRequested(); });

  cbxChipMulti_ = new QComboBox(this);
  cbxChipMulti_->setObjectName("cbxChipMulti");
  cbxChipMulti_->setEditable(true);
  // Enter after a typed multiple must not add it to the drop-down list, which stays as kMultiples
  // gives it.
  cbxChipMulti_->setInsertPolicy(QComboBox::NoInsert);
  for (int m : kMultiples) cbxChipMulti_->addItem(QString::number(m));
  // Digits only; nine of them keep every multiple inside the purchase's
  // 32-bit fields.
  cbxChipMulti_->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), cbxChipMulti_));
  cbxChipMulti_->setCurrentIndex(0);
  cbxChipMulti_->setFixedWidth(80);
  // Connected only after the box is filled: filling changes the edit text, and RecomputeTotals
  // would then write to count and money labels that are still null.
  connect(cbxChipMulti_, &QComboBox::editTextChanged, this, [this] { RecomputeTotals(); });

  auto label = [this](const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  lblChipCount_ = label("lblChipCount", "0");
  lblTotalMoney_ = label("lblTotalMoney", "0");
  lblCodeCount_ = label("lblCodeCount");
  lblBetCount_ = label("lblBetCount");
  lblBetMoney_ = label("lblBetMoney");

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  v->setSpacing(6);
  auto* top = new QHBoxLayout;
  top->addWidget(lvwChip_, 1);
  auto* side = new QVBoxLayout;
  for (QPushButton* b :
       {btnChipAdd_, btnChipRand1_, btnChipRand5_, btnChipDelete_, btnChipClear_, RzBmpButton1_})
    side->addWidget(b);
  side->addStretch();
  top->addLayout(side);
  v->addLayout(top, 1);

  auto* sel = new QHBoxLayout;
  sel->addWidget(lblCodeCount_);
  sel->addWidget(lblBetCount_);
  sel->addWidget(lblBetMoney_);
  sel->addStretch();
  v->addLayout(sel);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(U("倍数："), this));
  bottom->addWidget(cbxChipMulti_);
  bottom->addSpacing(10);
  bottom->addWidget(new QLabel(U("注数："), this));
  bottom->addWidget(lblChipCount_);
  bottom->addSpacing(10);
  bottom->addWidget(new QLabel(U("总金额："), this));
  bottom->addWidget(lblTotalMoney_);
  bottom->addWidget(new QLabel(U("元"), this));
  bottom->addStretch();
  bottom->addWidget(btnChip_);
  bottom->addWidget(btnTrace_);
  bottom->addWidget(btnHeMai_);
  v->addLayout(bottom);
}

// ---------------------------------------------------------------- state

const TArrChip& TfraChipList::Chips() const { return model_->Chips(); }

void TfraChipList::SetLottery(const TLotInfoSet& info, const QString& lotteryName) {
  // Entries and an import under way belong to the lottery that is left.
  delete import_;
  // Replaced before the refreshes at the end, since SelectionChanged counts codes and bets by
  // info_. The deleted import leaves import_ null, as it is a QPointer, so ImportFile accepts a
  // new job.
  info_ = info;
  lotteryName_ = lotteryName;
  model_->SetLottery(info.id);
  model_->Clear();
  // The syndicate button takes the chase button's place for a lottery without a chase, so just one
  // of the two is shown.
  const bool syndicate = HasLotFlag(info.id, kLotNoChase);
  btnHeMai_->setVisible(syndicate);
  btnTrace_->setVisible(!syndicate);
  ListChanged();
  SelectionChanged();
}

void TfraChipList::SetIssueCount(int64_t count) {
  if (issueCount_ == count) return;
  issueCount_ = count;
  RecomputeTotals();
}

void TfraChipList::SetAppend(bool on) {
  if (append_ == on) return;
  append_ = on;
  RecomputeTotals();
  // The flag also changes the price of one bet, so the selection's label has to follow: 5 bets go
  // from 10 to 15.
  SelectionChanged();
}

int64_t TfraChipList::Multiple() const {
  bool ok = false;
  // The leading "0" makes an empty box read as 0 instead of failing, and leaves a number as it is:
  // "12" is read as "012", which is 12 in base ten.
  const qint64 m = (QString("0") + cbxChipMulti_->currentText()).toLongLong(&ok);
  return ok ? m : 0;
}

void TfraChipList::ResetMultiple() {
  cbxChipMulti_->setCurrentIndex(0);
  // Typing a number does not move the current index, so with index 0 already chosen the line above
  // changes nothing and the typed text would stay. Setting the text brings back "1".
  cbxChipMulti_->setEditText(cbxChipMulti_->itemText(0));
}

void TfraChipList::FocusMultiple() { cbxChipMulti_->setFocus(); }

void TfraChipList::RecomputeTotals() {
  // One result feeds both the labels and Totals(), so the two agree.
  totals_ = ChipTotals(Chips(), Multiple(), issueCount_, append_);
  lblChipCount_->setText(QString::number(totals_.bets));
  lblTotalMoney_->setText(QString::number(totals_.money));
}

void TfraChipList::ListChanged(int select) {
  RecomputeTotals();
  // The default of -1 leaves the selection alone. The upper bound also covers a list that has
  // become empty, where no row can be selected.
  if (select >= 0 && select < model_->rowCount()) {
    lvwChip_->selectionModel()->setCurrentIndex(
        model_->index(select, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvwChip_->scrollTo(model_->index(select, 1));
  }
  // Comes last, so a receiver that calls Totals() or Chips() gets the new state.
  emit chipsChanged();
}

void TfraChipList::ScrollToEnd() {
  if (model_->rowCount() > 0) lvwChip_->scrollToBottom();
}

void TfraChipList::SelectionChanged() {
  // Without a host the text is empty and all three labels show zero.
  const QString text = host_ ? host_->GetBetText() : QString();
  const std::string s = text.toStdString();
  int64_t codes = 0;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    codes += TLotBuyBase::CountCodes(line.toStdString(), info_);
  // Codes are summed line by line, but bets are counted over the whole text at once. Empty text is
  // never passed on and counts as 0 bets.
  const int64_t bets = text.isEmpty() ? 0 : TLotBuyBase::CountBetList(s, info_);
  lblCodeCount_->setText(U("已选 %1 个号码").arg(codes));
  lblBetCount_->setText(U("共 %1 注").arg(bets));
  // The price of one issue at multiple 1: 4 bets show 8, or 12 with append_ set.
  lblBetMoney_->setText(U("%1 元").arg(bets * (append_ ? 3 : 2)));
}

// ---------------------------------------------------------------- commands

void TfraChipList::AddSelection(bool fromCustomer) {
  const QString text = host_ ? host_->GetBetText() : QString();
  if (text.isEmpty()) {
    if (fromCustomer) {
      // The frame's own reason comes first and the general text is only a fallback. Calls that do
      // not come from the customer end here silently.
      const QString why = host_ ? host_->LastMessage() : QString();
      platform::ShowWarning(why.isEmpty() ? U(chiptext::kEmptySelection) : why, this);
    }
    return;
  }
  AddText(text, fromCustomer);
}

void TfraChipList::AddText(const QString& text, bool fromCustomer) {
  TChipAddResult result;
  const std::string s = text.toStdString();
  // The lambda edits the entries in place and returns whether old ones were cleared. The result is
  // captured by reference because it is needed again below.
  model_->Add([&](TArrChip& chips) {
    result = AddBetText(chips, info_, s, bonus_);
    return result.cleared;
  });
  // Clearing alone also changes the list, so it needs a refresh even when nothing was added.
  if (result.added > 0 || result.cleared) {
    ListChanged();
    ScrollToEnd();
  }
  // Independent of the test above: a message can also come with bets that were added.
  if (fromCustomer && !result.message.empty())
    platform::ShowWarning(QString::fromStdString(result.message), this);
}

void TfraChipList::AddRandom(int count) {
  if (!host_) return;
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    // The sum carries over from draw to draw, so two draws at millisecond 350 still get different
    // seeds: from 41200 they use 41550 and then 41900.
    runningSeed_ += platform::TClock::Instance().Now().time().msec();
    const QString text = host_->RandomBets(runningSeed_);
    // A failed draw ends the loop, but the texts drawn so far are still added.
    if (text.isEmpty()) break;
    texts.push_back(text.toStdString());
  }
  if (texts.empty()) return;
  TChipAddResult result;
  // All texts go in with one edit of the model, so five bets cause one refresh instead of five.
  model_->Add([&](TArrChip& chips) {
    result = AddRandomBets(chips, info_, texts, bonus_);
    return result.cleared;
  });
  if (result.added > 0 || result.cleared) {
    ListChanged();
    ScrollToEnd();
  }
  if (!result.message.empty()) platform::ShowWarning(QString::fromStdString(result.message), this);
}

void TfraChipList::DeleteSelected() {
  // Row numbers are copied out first, as the model indexes do not survive the removal. Remove then
  // names the row to select next.
  std::vector<int> rows;
  for (const QModelIndex& i : lvwChip_->selectionModel()->selectedRows()) rows.push_back(i.row());
  if (rows.empty()) return;
  const int select = model_->Remove(std::move(rows));
  ListChanged(select);
}

// Unlike SetLottery this leaves an import under way running; its entries are appended to the
// emptied list.
void TfraChipList::ClearChips() {
  model_->Clear();
  ListChanged();
}

void TfraChipList::ShowResultView() {
  // The dialog edits a copy, so cancelling leaves the list untouched. Accepting replaces the whole
  // list and emits chipsChanged, even if nothing was edited.
  TArrChip copy = Chips();
  if (TfrmResultView::Execute(this, info_.id, copy)) {
    model_->Replace(std::move(copy));
    ListChanged();
  }
}

void TfraChipList::SaveChips() {
  // The source may not have been set, and calling an empty std::function throws.
  const QString shown = shownIssue_ ? shownIssue_() : QString();
  const QString proposed =
      ProposedBetFileName(lotteryName_, shown, platform::TClock::Instance().Now().date());
  int filter = 1;
  QString name = platform::SaveFileName(this, U("保存投注结果"), U("投注结果文件(*.txt) (*.txt)"),
                                        &filter, proposed);
  if (name.isEmpty()) return;
  // A name typed without an extension gets one, "bets" becoming "bets.txt"; a name with another
  // extension is kept.
  if (QFileInfo(name).suffix().isEmpty()) name += ".txt";
  if (SaveBetTexts(name, Chips()))
    platform::ShowInfo(U("投注结果保存成功，感谢使用！\r\n") + name, this);
  else
    platform::ShowWarning(U("对不起，投注结果保存失败！\r\n") + name, this);
}

void TfraChipList::ImportWithDialog() {
  int filter = 1;
  const QString name =
      platform::OpenFileName(this, U("导入投注结果"), ImportFilter(info_), &filter);
  if (name.isEmpty()) return;
  ImportFile(name, filter);
}

void TfraChipList::ImportFile(const QString& fileName, int filterIndex) {
  // One import at a time: a second one would interleave its entries.
  if (import_) return;
  const QString prefix = host_ ? host_->GetImportPrefix() : QString();
  auto* job = new TBetImport(info_, fileName, filterIndex, prefix, this);
  // Set, and the ended handler connected, before Start, so that an end during Start would be
  // handled and leave import_ null.
  import_ = job;
  // Shared by both lambdas, which run after this function has returned. It stays 0 if no entries
  // arrive, and importFinished then reports 0.
  auto added = std::make_shared<int>(0);
  connect(job, &TBetImport::ended, this, [this, job, added] {
    // Cleared before the signal, so a receiver of importFinished may start the next import at
    // once. The job is still emitting ended here, hence deleteLater instead of delete.
    import_ = nullptr;
    job->deleteLater();
    emit importFinished(*added);
  });
  job->Start(
      [this, added](TArrChip&& chips) {
        *added = int(chips.size());
        model_->Append(std::move(chips));
        ListChanged();
        ScrollToEnd();
      },
      [this](const QString& text) { platform::ShowError(text, this); });
}

}  // namespace ui
