/*
 * Shows the issues of one lottery and keeps the countdown and tick state that belongs to them.
 * LayOut switches between the quick and slow widgets, and SetQuickIssues fills the list, whose
 * rows run parallel to quickIssues_. The caller then supplies the time: CountdownStep moves the
 * selected issue on and refreshes the LED, while RecomputeTicks unticks closed issues, updates the
 * count and recolours the rows. All programmatic changes to list items run under fillingList_, so
 * tickClicked stands for the customer's own clicks.
 */
#include "app/TfraIssueArea.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Countdown.h"
#include "app/TDmLot.h"
#include "app/TfraChartLinks.h"
#include "app/TfraKjBase.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace app {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// FitIssueLabel lays the issue number over the 15 blanks after the first character; a caption with
// another number of blanks needs the same change there.
const char* const kCaptionQuick = "第               期 投注 截止还有";
const char* const kCaptionSlow = "第               期 投注 截止时间";
const char* const kCaptionAfter = "距               期 开奖时间 还有";

// Row colours are kept as the settings write them: blue, green, red bytes.
QColor FromBgr(int bgr) { return QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }
// FromBgr takes red from the lowest byte: 2237098 is 0x2222AA, which gives red 170, green 34, blue
// 34.
const int kTickedOpen = 2237098;  // dark red
const int kOpen = 8921634;        // dark blue
const int kClosed = 8947848;      // grey

}  // namespace

QString IssueDisplayText(int lot, int issue) {
  return QString::fromStdString(TLotBuyBase::IssueDisplayText(lot, issue));
}

TfraIssueArea::TfraIssueArea(QWidget* parent) : QFrame(parent) {
  setObjectName("pnlIssue");
  setFixedWidth(340);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(12, 10, 12, 10);
  v->setSpacing(8);

  lblLotName_ = new QLabel(this);
  lblLotName_->setObjectName("lblLotName");
  v->addWidget(lblLotName_);

  lblIssueCaption_ = new QLabel(U(kCaptionQuick), this);
  lblIssueCaption_->setObjectName("lblIssueCaption");
  lblIssueCaption_->setMinimumHeight(24);
  // A child of the caption label and in no layout, so it has no useful place until FitIssueLabel
  // sets its geometry.
  lblIssue_ = new QLabel(lblIssueCaption_);
  lblIssue_->setObjectName("lblIssue");
  lblIssue_->setAlignment(Qt::AlignCenter);
  v->addWidget(lblIssueCaption_);

  auto* ledRow = new QHBoxLayout;
  ledQuickEndTime_ = new QLabel("00:00:00", this);
  ledQuickEndTime_->setObjectName("ledQuickEndTime");
  ledQuickEndTime_->setAlignment(Qt::AlignCenter);
  ledQuickEndTime_->setFixedSize(144, 42);
  lblSeconds_ = new QLabel(U("秒 "), this);
  lblSeconds_->setObjectName("lblSeconds");
  lblSeconds_->setVisible(false);
  pnlStopSale_ = new QLabel(U("已  停  售"), this);
  pnlStopSale_->setObjectName("pnlStopSale");
  pnlStopSale_->setAlignment(Qt::AlignCenter);
  pnlStopSale_->setFixedSize(144, 42);
  pnlStopSale_->setVisible(false);
  lblSlowEndTime_ = new QLabel(this);
  lblSlowEndTime_->setObjectName("lblSlowEndTime");
  ledRow->addWidget(ledQuickEndTime_);
  ledRow->addWidget(lblSeconds_);
  ledRow->addWidget(pnlStopSale_);
  ledRow->addWidget(lblSlowEndTime_);
  ledRow->addStretch();
  v->addLayout(ledRow);

  pnlSlowIssue_ = new QFrame(this);
  pnlSlowIssue_->setObjectName("pnlSlowIssue");
  auto* slow = new QHBoxLayout(pnlSlowIssue_);
  slow->setContentsMargins(0, 0, 0, 0);
  slow->addWidget(new QLabel(U("投注期号："), pnlSlowIssue_));
  cbxIssue_ = new QComboBox(pnlSlowIssue_);
  cbxIssue_->setObjectName("cbxIssue");
  cbxIssue_->setMinimumWidth(140);
  slow->addWidget(cbxIssue_);
  slow->addStretch();
  chkZhuiJia_ = new QCheckBox(U("追加投注"), pnlSlowIssue_);
  chkZhuiJia_->setObjectName("chkZhuiJia");
  slow->addWidget(chkZhuiJia_);
  v->addWidget(pnlSlowIssue_);
  // The combo box also emits this when code fills it or sets its index, so slowIssueChanged does
  // not prove that the customer chose something.
  connect(cbxIssue_, &QComboBox::currentIndexChanged, this, [this] { emit slowIssueChanged(); });

  lvwIssueQuick_ = new QTreeWidget(this);
  lvwIssueQuick_->setObjectName("lvwIssueQuick");
  lvwIssueQuick_->setColumnCount(3);
  lvwIssueQuick_->setHeaderLabels({U("选"), U("彩票期号"), U("开奖时间")});
  lvwIssueQuick_->setHeaderHidden(true);
  lvwIssueQuick_->setRootIsDecorated(false);
  lvwIssueQuick_->setUniformRowHeights(true);
  lvwIssueQuick_->header()->setStretchLastSection(true);
  lvwIssueQuick_->setColumnWidth(0, 34);
  lvwIssueQuick_->setColumnWidth(1, 150);
  connect(lvwIssueQuick_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    // itemChanged also fires for text, colour and flag changes made by code; the guard and the
    // column test leave only clicks on the check box.
    if (!fillingList_ && column == 0) emit tickClicked();
  });
  v->addWidget(lvwIssueQuick_, 1);
  // Takes the list's room for slow lotteries, so their few lines stay together.
  pnlSlowFill_ = new QWidget(this);
  pnlSlowFill_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  v->addWidget(pnlSlowFill_, 1);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(U("已选期数："), this));
  lblIssueCount_ = new QLabel("0", this);
  lblIssueCount_->setObjectName("lblIssueCount");
  countRow->addWidget(lblIssueCount_);
  countRow->addStretch();
  v->addLayout(countRow);

  tabKj_ = new QTabWidget(this);
  tabKj_->setObjectName("tabKj");
  // Without a visible tab bar the customer cannot switch pages; ShowDrawPage does it.
  tabKj_->tabBar()->setVisible(false);
  // Page order is the draw page's (digit draw, odds, slow draw).
  for (const char* name : {"tabKjSsc", "tabKjOddZc", "tabKjSlow"}) {
    auto* page = new QWidget(tabKj_);
    page->setObjectName(name);
    auto* pv = new QVBoxLayout(page);
    pv->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new QLabel(U("开奖信息"), page);
    placeholder->setAlignment(Qt::AlignCenter);
    pv->addWidget(placeholder);
    tabKj_->addTab(page, name);
  }
  tabKj_->setFixedHeight(150);
  v->addWidget(tabKj_);

  lvwLastKj_ = new QTreeWidget(this);
  lvwLastKj_->setObjectName("lvwLastKj");
  lvwLastKj_->setColumnCount(3);
  lvwLastKj_->setHeaderLabels({U("期号"), U("开奖号码"), U("时间")});
  lvwLastKj_->setRootIsDecorated(false);
  lvwLastKj_->setUniformRowHeights(true);
  lvwLastKj_->setSelectionMode(QAbstractItemView::NoSelection);
  lvwLastKj_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvwLastKj_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The code column takes the width the issue and time columns leave.
  lvwLastKj_->header()->setStretchLastSection(false);
  lvwLastKj_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  // The columns' widths are the lottery's; a smaller face lets a seven-digit
  // issue fit the narrowest of them.
  QFont small = lvwLastKj_->font();
  small.setPixelSize(11);
  lvwLastKj_->setFont(small);
  lvwLastKj_->setFixedHeight(6 * 18 + 26);
  v->addWidget(lvwLastKj_);

  chartLinks_ = new TfraChartLinks(this);
  v->addWidget(chartLinks_);
}

int TfraIssueArea::DrawPage() const { return tabKj_->currentIndex(); }

// A null argument leaves its page as it is. A given panel becomes a child of the page, which then
// owns it, and the panel it replaces is deleted, so a pointer got earlier from DrawPanel is no
// longer valid.
void TfraIssueArea::SetDrawPanels(TfraKjBase* digit, TfraKjBase* odds, TfraKjBase* slow) {
  TfraKjBase* given[3] = {digit, odds, slow};
  for (int i = 0; i < 3; ++i) {
    if (!given[i]) continue;
    QWidget* page = tabKj_->widget(i);
    // The placeholder (or a panel given before) leaves the page.
    for (QWidget* old : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete old;
    given[i]->setParent(page);
    page->layout()->addWidget(given[i]);
    // Giving a widget a new parent hides it, so it has to be shown again.
    given[i]->show();
    panels_[i] = given[i];
  }
}

TfraKjBase* TfraIssueArea::DrawPanel(int page) const {
  return page >= 0 && page < 3 ? panels_[page] : nullptr;
}

void TfraIssueArea::ShowRecentDraws(const QList<QStringList>& rows, int issueWidth, int timeWidth) {
  lvwLastKj_->clear();
  for (const QStringList& row : rows) new QTreeWidgetItem(lvwLastKj_, row);
  lvwLastKj_->setColumnWidth(0, issueWidth);
  lvwLastKj_->setColumnWidth(2, timeWidth);
}

void TfraIssueArea::SetLotteryName(const QString& name) { lblLotName_->setText(name); }

// Resets the draw and sale flags, but keeps the quick list and the selection; ClearQuickIssues
// drops those. The stop-of-sale panel and the seconds label are not hidden here either, which is
// the work of HideQuickState.
void TfraIssueArea::LayOut(int lot, bool quick) {
  lottery_ = lot;
  quick_ = quick;
  ledQuickEndTime_->setVisible(quick);
  lvwIssueQuick_->setVisible(quick);
  pnlSlowFill_->setVisible(!quick);
  lblSlowEndTime_->setVisible(!quick);
  pnlSlowIssue_->setVisible(!quick);
  lblIssueCaption_->setText(U(quick ? kCaptionQuick : kCaptionSlow));
  // Has to come after the new caption is set, since the position and width are measured from its
  // text.
  FitIssueLabel();
  awaitingDraw_ = false;
  saleStopped_ = false;
  // A slow lottery counts as one chosen issue. For a quick one the count is left alone until
  // RecomputeTicks has looked at the ticks.
  if (!quick) {
    ShowIssueCount(1);
    chkZhuiJia_->setVisible(HasLotFlag(lot, kLotAppend));
  }
}

void TfraIssueArea::ShowIssueCount(int count) {
  lblIssueCount_->setText(QString::number(count));
  // The signal is sent on a real change only, though RecomputeTicks may call this over and over.
  // The new count is stored before the emit, so a slot that reads IssueCount gets the new value.
  if (count == issueCount_) return;
  issueCount_ = count;
  emit issueCountChanged(count);
}

// Tests the stop times again instead of relying on the last RecomputeTicks, as an issue may have
// stopped since. With 101 and 102 ticked and 101 past its stop time, the result is "102" and the
// count 1. The count pointer may be null.
QString TfraIssueArea::TickedOpenIssues(const QDateTime& now, int* count) const {
  QStringList issues;
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount() && i < int(quickIssues_.size()); ++i) {
    if (lvwIssueQuick_->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
    if (now < StopTime(quickIssues_[i])) issues << QString::number(quickIssues_[i].issue);
  }
  if (count) *count = int(issues.size());
  return issues.join(';');
}

QString TfraIssueArea::IssueText() const { return lblIssue_->text(); }

void TfraIssueArea::ShowDrawPage(int page) { tabKj_->setCurrentIndex(page); }

void TfraIssueArea::HideQuickState() {
  lblSeconds_->setVisible(false);
  pnlStopSale_->setVisible(false);
}

void TfraIssueArea::SetIssueText(const QString& text) {
  lblIssue_->setText(text);
  FitIssueLabel();
}

void TfraIssueArea::SetIssueCount(int count) { ShowIssueCount(count); }

void TfraIssueArea::FitIssueLabel() {
  // The issue sits in the blanks of the caption, right after its first
  // character; a long issue number gets a smaller font rather than being cut.
  lblIssueCaption_->ensurePolished();
  const QFontMetrics fm(lblIssueCaption_->font());
  // Skips the first character and one pixel; the width is that of the 15 blanks less 2, so blanks
  // of 4 pixels leave 58 for the number.
  const int x = fm.horizontalAdvance(lblIssueCaption_->text().left(1)) + 1;
  const int w = fm.horizontalAdvance(lblIssueCaption_->text().mid(1, 15)) - 2;
  QFont f = lblIssueCaption_->font();
  f.setBold(true);
  // Takes the largest bold size from 16 down to 9 pixels that fits. If even 9 is too wide, the
  // loop ends with 9 and the label clips the text.
  for (int px = 16; px >= 9; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(lblIssue_->text()) <= w) break;
  }
  lblIssue_->setFont(f);
  lblIssue_->setGeometry(x, 0, w, lblIssueCaption_->height());
}

void TfraIssueArea::ClearQuickIssues() {
  quickIssues_.clear();
  // With no selection, the next CountdownStep on a filled list reports a change whose previous
  // index is -1 and previous issue 0.
  selected_ = -1;
  selectedIssue_ = 0;
  awaitingDraw_ = false;
  saleStopped_ = false;
  QScopedValueRollback filling(fillingList_, true);
  lvwIssueQuick_->clear();
}

// Ticks are carried over by issue number, because rows shift when old issues drop out: if 102 is
// ticked in 101, 102, 103 and the new list is 102, 103, 104, the tick moves from row 1 to row 0.
// The selected index and number stay as they were, so CountdownStep can still report the issue
// that was selected before.
void TfraIssueArea::SetQuickIssues(int lot, TArrBaseIssue issues) {
  lottery_ = lot;
  // Collected before the list is cleared, since the ticks live in the items and nowhere else.
  QSet<int> ticked;
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    if (it->checkState(0) == Qt::Checked) ticked << it->data(1, Qt::UserRole).toInt();
  }
  quickIssues_ = std::move(issues);
  QScopedValueRollback filling(fillingList_, true);
  lvwIssueQuick_->clear();
  for (const TBaseIssueRec& rec : quickIssues_) {
    auto* it = new QTreeWidgetItem(lvwIssueQuick_);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, ticked.contains(rec.issue) ? Qt::Checked : Qt::Unchecked);
    it->setText(1, IssueDisplayText(lot, rec.issue));
    // Keeps the plain number next to the display text, so the ticks can be matched without parsing
    // that text.
    it->setData(1, Qt::UserRole, rec.issue);
    it->setText(2, FromTimePoint(rec.endTime).toString("HH:mm"));
  }
}

// The moment from which an issue can no longer be bought here: a close at 10:00:00 with preClose_
// at 1 gives 09:59:00.
QDateTime TfraIssueArea::StopTime(const TBaseIssueRec& rec) const {
  return FromTimePoint(rec.endTime).addSecs(-60LL * preClose_);
}

int TfraIssueArea::RecomputeTicks(const QDateTime& now) {
  int count = 0;
  // Unticking, locking and colouring change the items too: none of it is a
  // click, so none of it may come back here as one.
  QScopedValueRollback filling(fillingList_, true);
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount() && i < int(quickIssues_.size()); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    const bool open = now < StopTime(quickIssues_[i]);
    // At the exact stop time the issue already counts as closed, the same limit that
    // TickedOpenIssues and ColourQuickRows use.
    const bool keep = open && it->checkState(0) == Qt::Checked;
    it->setCheckState(0, keep ? Qt::Checked : Qt::Unchecked);
    // An issue past its stop time can no longer be ticked at all. Flags are
    // set only when they change: every setting repaints the row, each second.
    const Qt::ItemFlags flags =
        open ? it->flags() | Qt::ItemIsUserCheckable : it->flags() & ~Qt::ItemIsUserCheckable;
    if (flags != it->flags()) it->setFlags(flags);
    if (keep) ++count;
  }
  // Slots of issueCountChanged run while fillingList_ is still set, so item changes they make are
  // not taken for clicks.
  ShowIssueCount(count);
  // Comes last because the colours depend on the check states just corrected.
  ColourQuickRows(now);
  return count;
}

void TfraIssueArea::ColourQuickRows(const QDateTime& now) {
  for (int i = 0; i < lvwIssueQuick_->topLevelItemCount() && i < int(quickIssues_.size()); ++i) {
    QTreeWidgetItem* it = lvwIssueQuick_->topLevelItem(i);
    int bgr = kClosed;
    if (StopTime(quickIssues_[i]) > now)
      bgr = it->checkState(0) == Qt::Checked ? kTickedOpen : kOpen;
    for (int c = 0; c < 3; ++c) it->setForeground(c, FromBgr(bgr));
  }
}

// Expects the issues in rising order of close, as the first match wins. An issue closing exactly
// now is passed over: with closes at 10:00 and 10:10, the answer at 10:00:00 is index 1. After the
// last close the index stays on the last issue; an empty list gives -1.
int TfraIssueArea::CurrentIssueIndex(const QDateTime& now) const {
  if (quickIssues_.empty()) return -1;
  for (int i = 0; i < int(quickIssues_.size()); ++i)
    if (FromTimePoint(quickIssues_[i].endTime) > now) return i;
  return int(quickIssues_.size()) - 1;
}

// Goes by stop time, where FirstUnclosedIssue goes by the close itself. With closes at 10:00 and
// 10:10 and one pre-close minute, at 09:59:30 this returns the second issue and FirstUnclosedIssue
// still the first. Both return 0 when no issue is left.
int TfraIssueArea::FirstOpenIssue(const QDateTime& now) const {
  for (const TBaseIssueRec& r : quickIssues_)
    if (StopTime(r) > now) return r.issue;
  return 0;
}

int TfraIssueArea::FirstUnclosedIssue(const QDateTime& now) const {
  for (const TBaseIssueRec& r : quickIssues_)
    if (FromTimePoint(r.endTime) > now) return r.issue;
  return 0;
}

void TfraIssueArea::ScrollQuickList(const QDateTime& now) {
  // Finds the last closed row and steps back one, so some closed issues stay in view above the
  // running one. With rows 0 to 4 closed, k goes from 4 to 3 and the running row 5 is third from
  // the top; k of 0 or 1 is not moved.
  int k = 0;
  for (int i = 0; i < int(quickIssues_.size()); ++i)
    if (FromTimePoint(quickIssues_[i].endTime) <= now) k = i;
  if (k > 1) --k;
  const int n = lvwIssueQuick_->topLevelItemCount();
  if (n == 0) return;
  k = std::min(k, n - 1);
  lvwIssueQuick_->scrollToItem(lvwIssueQuick_->topLevelItem(k), QAbstractItemView::PositionAtTop);
}

// Does nothing and returns shown = false for a slow lottery or an empty list. Otherwise it first
// settles which issue is selected, then draws that issue's countdown, and reports both so that the
// caller can act.
TCountdownStep TfraIssueArea::CountdownStep(bool direct, const QDateTime& now) {
  TCountdownStep step;
  if (!quick_ || quickIssues_.empty()) return step;
  step.shown = true;
  const int i = CurrentIssueIndex(now);
  // Only the index is compared. After the list was replaced the same index may mean another issue,
  // and direct forces the caption and selection to be taken anew.
  if (i != selected_ || direct) {
    step.issueChanged = true;
    // The old selection is saved before the next lines overwrite it. The number is kept apart from
    // the index because the old index may no longer point to that issue.
    step.previous = selected_;
    step.previousIssue = selectedIssue_;
    selected_ = i;
    selectedIssue_ = quickIssues_[i].issue;
    SetIssueText(IssueDisplayText(lottery_, quickIssues_[i].issue));
    // Done only on a change or a direct call, so a position the customer scrolled to is not lost
    // at each step.
    ScrollQuickList(now);
  }
  // Here selected_ equals i whether or not the branch ran, so the index fits the current list even
  // if that has become shorter.
  const TBaseIssueRec& rec = quickIssues_[selected_];
  const TCountdownView view =
      CountdownAt(FromTimePoint(rec.endTime), FromTimePoint(rec.officialEndTime), now, preClose_,
                  QString::fromStdString(rec.saleFlag));
  ledQuickEndTime_->setText(view.led);
  pnlStopSale_->setVisible(view.stopped);
  ledQuickEndTime_->setVisible(!view.stopped);
  step.stopped = view.stopped;
  saleStopped_ = view.stopped;
  // Stopped and awaiting the draw exclude each other; a stopped sale wins.
  awaitingDraw_ = !view.stopped && view.afterClose;
  // A stopped issue ends the step here, so refetch stays false for it.
  if (view.stopped) return step;
  const QString caption = U(view.afterClose ? kCaptionAfter : kCaptionQuick);
  // Compared first so that the font fitting runs only when the caption really switches, not at
  // every step.
  if (lblIssueCaption_->text() != caption) {
    lblIssueCaption_->setText(caption);
    FitIssueLabel();
  }
  lblSeconds_->setVisible(view.afterClose);
  // Any width other than 144 becomes 72, half the full LED, which leaves room for the seconds
  // label.
  ledQuickEndTime_->setFixedWidth(view.ledWidth == 144 ? 144 : 72);
  step.refetch = view.refetch;
  return step;
}

}  // namespace app
