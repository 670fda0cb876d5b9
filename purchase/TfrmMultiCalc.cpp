/*
 * Calculates how the stake multiple grows from issue to issue, from bets, starting multiple, prize
 * and target yield, and shows the plan as a table. The input widgets hold the state: a calculation
 * reads them, passes the values to PlanMultiples and fills the table, and export and chase text
 * are then read back from the table's cells. The window has two uses. ShowMultiCalc keeps one
 * modeless calculator that can save its plan, while PlanChase runs a reduced modal dialog and
 * returns the multiples to its caller.
 */
#include "purchase/TfrmMultiCalc.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/GbkCodec.h"
#include "engine/LotteryTable.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The one hook for the whole process, created on first use, so it can be set at any point of
// start-up. While it is empty, PlanChase runs its dialog normally.
TfrmMultiCalc::TModalHook& ModalHook() {
  static TfrmMultiCalc::TModalHook hook;
  return hook;
}

// The target yields offered, in percent (the order is the one customers know).
const char* const kYieldItems[] = {"0",   "5",   "10",  "15",  "20",  "25", "30",
                                   "35",  "40",  "50",  "60",  "70",  "80", "90",
                                   "100", "150", "120", "200", "260", "300"};

// The box is editable, so its text may be anything and has to pass ReadPercent. Setting the text
// to "10" changes only the edit field, not the selected item; read the current text, never the
// index.
QComboBox* YieldBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  for (const char* item : kYieldItems) box->addItem(item);
  box->setCurrentText("10");
  box->setMinimumContentsLength(4);
  return box;
}

QSpinBox* Spin(QWidget* parent, const QString& name, int min, int max, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range goes in before the value: a new spin box ends at 99 and would cut a starting prize
  // of 980 down to that.
  spin->setRange(min, max);
  spin->setValue(value);
  return spin;
}

QString Yuan(int64_t v) { return QString::number(v) + U("元"); }

// A yield in 1/100 percent as "0.00" followed by "%".
QString YieldCell(int64_t y) {
  const int64_t a = y < 0 ? -y : y;
  // The sign is written separately because whole-number division loses it for small losses: -5
  // gives 0 and 05, shown as "-0.05%", and -1234 gives "-12.34%".
  return QString("%1%2.%3%").arg(y < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QChar('0'));
}

const char* const kLevelNames[3][4] = {
    // panel, count, multiple, prize
    {"pnlZx", "edtDxCount", "edtDxMul", "edtDxBonus"},
    {"pnlZ3", "edtZ3Count", "edtZ3Mul", "edtZ3Bonus"},
    {"pnlZ6", "edtZ6Count", "edtZ6Mul", "edtZ6Bonus"},
};
const char* const kLevelRadios[3] = {"radZx", "radZ3", "radZ6"};

}  // namespace

// The last two calls set the enabled state by hand, since BuildLayout checks the default radio
// buttons before it connects their signals. SetLevels with lottery 0 and no prize fills in that
// entry's captions and prizes.
TfrmMultiCalc::TfrmMultiCalc(QWidget* parent) : QDialog(parent) {
  setWindowTitle(U("倍投计算嚣"));
  BuildLayout();
  SetLevels(0, 0, 0, 0);
  LevelChanged();
  YieldModeChanged();
}

void TfrmMultiCalc::BuildLayout() {
  auto* inputs = new QVBoxLayout;

  auto* issueRow = new QHBoxLayout;
  issueRow->addWidget(new QLabel(U("投入期数："), this));
  cbxIssue_ = new QComboBox(this);
  cbxIssue_->setObjectName("cbxIssue");
  for (int i = 0; i <= 50; ++i) cbxIssue_->addItem(QString::number(i));
  cbxIssue_->setCurrentText("20");
  issueRow->addWidget(cbxIssue_);
  issueRow->addStretch();
  inputs->addLayout(issueRow);

  // Radio buttons exclude each other within one parent. The level buttons live in this panel and
  // the yield buttons in their own group box, so choosing a level does not clear the yield mode.
  pnlChipType_ = new QWidget(this);
  pnlChipType_->setObjectName("pnlChipType");
  auto* levelRow = new QHBoxLayout(pnlChipType_);
  levelRow->setContentsMargins(0, 0, 0, 0);
  levelRow->addWidget(new QLabel(U("奖金等级："), pnlChipType_));
  for (int i = 0; i < 3; ++i) {
    radLevel_[i] = new QRadioButton(pnlChipType_);
    radLevel_[i]->setObjectName(kLevelRadios[i]);
    levelRow->addWidget(radLevel_[i]);
  }
  levelRow->addStretch();
  radLevel_[0]->setChecked(true);
  inputs->addWidget(pnlChipType_);

  // The maxima stay in force and also cap what SetLevels and SetChaseMode put in; the starting
  // prizes last only until the constructor calls SetLevels.
  const int bonusMax[3] = {100000, 1000000, 1000000};
  const int bonusStart[3] = {980, 320, 160};
  for (int i = 0; i < 3; ++i) {
    pnlLevel_[i] = new QGroupBox(this);
    pnlLevel_[i]->setObjectName(kLevelNames[i][0]);
    auto* grid = new QGridLayout(pnlLevel_[i]);
    edtCount_[i] = Spin(pnlLevel_[i], kLevelNames[i][1], 1, 10000, 10);
    edtMul_[i] = Spin(pnlLevel_[i], kLevelNames[i][2], 1, 1000000, 1);
    edtBonus_[i] = Spin(pnlLevel_[i], kLevelNames[i][3], 1, bonusMax[i], bonusStart[i]);
    grid->addWidget(new QLabel(U("投入注数："), pnlLevel_[i]), 0, 0);
    grid->addWidget(edtCount_[i], 0, 1);
    grid->addWidget(new QLabel(U("起始倍数："), pnlLevel_[i]), 1, 0);
    grid->addWidget(edtMul_[i], 1, 1);
    grid->addWidget(new QLabel(U("单注奖金："), pnlLevel_[i]), 2, 0);
    grid->addWidget(edtBonus_[i], 2, 1);
    grid->addWidget(new QLabel(U("元"), pnlLevel_[i]), 2, 2);
    inputs->addWidget(pnlLevel_[i]);
  }
  // A change of level fires this twice, for the button going on and the one going off;
  // LevelChanged just reads the current state, so the repeat does no harm.
  for (QRadioButton* r : radLevel_)
    connect(r, &QRadioButton::toggled, this, [this] { LevelChanged(); });

  auto* yieldBox = new QGroupBox(U("预期收益："), this);
  auto* yieldGrid = new QGridLayout(yieldBox);
  radAllGet_ = new QRadioButton(yieldBox);
  radAllGet_->setObjectName("radAllGet");
  radAllGet_->setChecked(true);
  pnlAllGet_ = new QWidget(yieldBox);
  pnlAllGet_->setObjectName("pnlAllGet");
  auto* allRow = new QHBoxLayout(pnlAllGet_);
  allRow->setContentsMargins(0, 0, 0, 0);
  allRow->addWidget(new QLabel(U("全程　 　收益率："), pnlAllGet_));
  cbxAllGet_ = YieldBox(pnlAllGet_, "cbxAllGet");
  allRow->addWidget(cbxAllGet_);
  allRow->addWidget(new QLabel("%", pnlAllGet_));
  allRow->addStretch();
  yieldGrid->addWidget(radAllGet_, 0, 0);
  yieldGrid->addWidget(pnlAllGet_, 0, 1);

  radHalfGet_ = new QRadioButton(yieldBox);
  radHalfGet_->setObjectName("radHalfGet");
  pnlHalf_ = new QWidget(yieldBox);
  pnlHalf_->setObjectName("pnlHalf");
  auto* halfGrid = new QGridLayout(pnlHalf_);
  halfGrid->setContentsMargins(0, 0, 0, 0);
  auto* firstRow = new QHBoxLayout;
  firstRow->addWidget(new QLabel(U("前"), pnlHalf_));
  edtTopIssue_ = new QLineEdit("10", pnlHalf_);
  edtTopIssue_->setObjectName("edtTopIssue");
  edtTopIssue_->setMaximumWidth(40);
  firstRow->addWidget(edtTopIssue_);
  firstRow->addWidget(new QLabel(U("期收益率："), pnlHalf_));
  cbxOneHalf_ = YieldBox(pnlHalf_, "cbxOneHalf");
  firstRow->addWidget(cbxOneHalf_);
  firstRow->addWidget(new QLabel("%", pnlHalf_));
  firstRow->addStretch();
  auto* laterRow = new QHBoxLayout;
  laterRow->addWidget(new QLabel(U("之后收益率："), pnlHalf_));
  cbxTwoHalf_ = YieldBox(pnlHalf_, "cbxTwoHalf");
  laterRow->addWidget(cbxTwoHalf_);
  laterRow->addWidget(new QLabel("%", pnlHalf_));
  laterRow->addStretch();
  halfGrid->addLayout(firstRow, 0, 0);
  halfGrid->addLayout(laterRow, 1, 0);
  yieldGrid->addWidget(radHalfGet_, 1, 0, Qt::AlignTop);
  yieldGrid->addWidget(pnlHalf_, 1, 1);
  // One connection covers both modes, as radAllGet_ toggles whichever of the two is chosen.
  connect(radAllGet_, &QRadioButton::toggled, this, [this] { YieldModeChanged(); });
  inputs->addWidget(yieldBox);

  auto* chaseRow = new QHBoxLayout;
  lblChipTrace_ = new QLabel(U("追号"), this);
  lblChipTrace_->setObjectName("lblChipTrace");
  edtChipTrace_ = new QLineEdit(this);
  edtChipTrace_->setObjectName("edtChipTrace");
  edtChipTrace_->setReadOnly(true);
  chaseRow->addWidget(lblChipTrace_);
  chaseRow->addWidget(edtChipTrace_);
  inputs->addLayout(chaseRow);
  // Hidden here and shown by SetChaseMode, like btnReturn_ below.
  lblChipTrace_->hide();
  edtChipTrace_->hide();

  auto* buttons = new QHBoxLayout;
  btnExec_ = new QPushButton(U("计 算"), this);
  btnExec_->setObjectName("btnExec");
  btnExport_ = new QPushButton(U("保 存"), this);
  btnExport_->setObjectName("btnExport");
  btnReturn_ = new QPushButton(U("确 定"), this);
  btnReturn_->setObjectName("btnReturn");
  btnReturn_->hide();
  buttons->addWidget(btnExec_);
  buttons->addWidget(btnExport_);
  buttons->addWidget(btnReturn_);
  inputs->addLayout(buttons);
  inputs->addStretch();
  connect(btnExec_, &QPushButton::clicked, this, [this] { btnExecClick(); });
  connect(btnExport_, &QPushButton::clicked, this, [this] { btnExportClick(); });
  connect(btnReturn_, &QPushButton::clicked, this, [this] { btnReturnClick(); });

  SG_ = new QTableWidget(0, 8, this);
  SG_->setObjectName("SG");
  // The column order is shared with RowCells, and PlanText takes the multiples from column 2, so a
  // moved column must be moved in all three places.
  SG_->setHorizontalHeaderLabels({"", U("期数"), U("投入倍数"), U("本期投入"), U("累计投入"),
                                  U("本期收益"), U("累计收益"), U("收益率")});
  SG_->verticalHeader()->hide();
  SG_->verticalHeader()->setDefaultSectionSize(SG_->fontMetrics().height() + 8);
  SG_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG_->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG_->setColumnWidth(0, 12);
  for (int c = 1; c < 8; ++c) SG_->setColumnWidth(c, 78);
  SG_->setMinimumWidth(12 + 7 * 78 + 24);

  auto* top = new QHBoxLayout(this);
  top->addLayout(inputs);
  top->addWidget(SG_, 1);
  resize(900, 560);
}

// A prize1 below 1 replaces all three prizes with the lottery's own, even if the other two were
// given. With a valid prize1 the others are taken as passed, and the spin box raises a 0 to its
// minimum of 1.
void TfrmMultiCalc::SetLevels(int lottery, int prize1, int prize2, int prize3) {
  const TMultiCalcLevels& levels = MultiCalcLevelsOf(lottery);
  int prizes[3] = {prize1, prize2, prize3};
  if (prize1 < 1)
    for (int i = 0; i < 3; ++i) prizes[i] = levels.prizes[i];
  for (int i = 0; i < 3; ++i) {
    radLevel_[i]->setText(U(levels.captions[i]));
    pnlLevel_[i]->setTitle(U(levels.captions[i]));
    edtBonus_[i]->setValue(prizes[i]);
  }
}

// The panels of the other levels are greyed but keep their numbers, so switching back finds them
// unchanged.
void TfrmMultiCalc::LevelChanged() {
  for (int i = 0; i < 3; ++i) pnlLevel_[i]->setEnabled(radLevel_[i]->isChecked());
}

void TfrmMultiCalc::YieldModeChanged() {
  pnlAllGet_->setEnabled(radAllGet_->isChecked());
  pnlHalf_->setEnabled(!radAllGet_->isChecked());
}

// Turns the dialog into the chase form: the issue count is fixed by the caller, only the first
// level remains, and saving gives way to a confirm button. Nothing switches it back, so it is
// meant for a dialog made for one chase.
void TfrmMultiCalc::SetChaseMode(int issues, int64_t bets, int64_t multiple, int64_t prize) {
  chaseMode_ = true;
  const QString count = QString::number(issues);
  // A chase may run longer than the list offers; its count is shown all the same.
  if (cbxIssue_->findText(count) < 0) cbxIssue_->addItem(count);
  // This box is not editable, so the text is accepted only if the list holds it; that is why the
  // count is added first.
  cbxIssue_->setCurrentText(count);
  cbxIssue_->setEnabled(false);
  radLevel_[0]->setChecked(true);
  // Limited while still 64 bits wide, because narrowing first could turn a huge value into any
  // number. 5000000000 bets become 10000, and a prize of 250000 becomes 100000.
  edtCount_[0]->setValue(int(std::clamp<int64_t>(bets, 1, edtCount_[0]->maximum())));
  edtMul_[0]->setValue(int(std::clamp<int64_t>(multiple, 1, edtMul_[0]->maximum())));
  edtBonus_[0]->setValue(int(std::clamp<int64_t>(prize, 1, edtBonus_[0]->maximum())));
  pnlChipType_->hide();
  pnlLevel_[1]->hide();
  pnlLevel_[2]->hide();
  btnExport_->hide();
  lblChipTrace_->show();
  edtChipTrace_->show();
  btnReturn_->show();
  btnReturn_->setDefault(true);
}

namespace {

// Takes plain numbers such as "12.5", but not "10%". On failure the output keeps its former value.
bool ReadPercent(const QString& text, double* out) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (ok) *out = v;
  return ok;
}

}  // namespace

// Checks the inputs in turn and returns false at the first bad one, after a warning and before the
// table is touched, so an earlier plan stays on display. True means a plan was shown, even one
// reported as unsuitable.
bool TfrmMultiCalc::btnExecClick() {
  TMultiCalcInput in;
  bool ok = false;
  in.issues = cbxIssue_->currentText().trimmed().toInt(&ok);
  if (!ok || in.issues < 0) {
    platform::ShowWarning(U("对不起，投入期数应为数字！"), this);
    return false;
  }
  // The third level is not tested: if neither of the first two is checked, the loop ends at 2.
  int level = 0;
  while (level < 2 && !radLevel_[level]->isChecked()) ++level;
  in.bets = edtCount_[level]->value();
  in.startMultiple = edtMul_[level]->value();
  in.prize = edtBonus_[level]->value();
  in.oneTarget = radAllGet_->isChecked();
  if (in.oneTarget) {
    if (!ReadPercent(cbxAllGet_->currentText(), &in.target)) {
      platform::ShowWarning(U("对不起，收益率应为数字！"), this);
      return false;
    }
  } else {
    // Only the fields of the chosen yield mode are read, so bad text in the greyed half does not
    // block a calculation.
    in.topIssues = edtTopIssue_->text().trimmed().toInt(&ok);
    if (!ok || in.topIssues < 0) {
      platform::ShowWarning(U("对不起，期数应为数字！"), this);
      return false;
    }
    if (!ReadPercent(cbxOneHalf_->currentText(), &in.target1) ||
        !ReadPercent(cbxTwoHalf_->currentText(), &in.target2)) {
      platform::ShowWarning(U("对不起，收益率应为数字！"), this);
      return false;
    }
  }
  const TMultiCalcPlan plan = PlanMultiples(in);
  // The table is filled before the notice appears, so the customer can see the rows it speaks of.
  ShowPlan(plan);
  if (plan.unsuitable) platform::ShowInfo(U(kPlanUnsuitable), this);
  return true;
}

QStringList TfrmMultiCalc::RowCells(const TMultiCalcRow& r) {
  return {"",
          QString::number(r.issue),
          QString::number(r.multiple),
          Yuan(r.cost),
          Yuan(r.total),
          Yuan(r.income),
          Yuan(r.profit),
          YieldCell(r.yield)};
}

void TfrmMultiCalc::ShowPlan(const TMultiCalcPlan& plan) {
  SG_->clearContents();
  // Sized to the new plan, so a shorter one leaves no rows of a longer one behind. The table takes
  // ownership of the items set below.
  SG_->setRowCount(int(plan.rows.size()));
  for (int i = 0; i < int(plan.rows.size()); ++i) {
    const QStringList cells = RowCells(plan.rows[i]);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      SG_->setItem(i, c, item);
    }
  }
  // Has to follow the filling, because PlanText reads the cells and not the plan.
  if (chaseMode_) edtChipTrace_->setText(PlanText());
}

// Returns the headings as the first row, then the cells as displayed, units and percent signs
// included; a cell without an item becomes an empty text so that the columns stay in place.
std::vector<QStringList> TfrmMultiCalc::GridRows() const {
  std::vector<QStringList> rows;
  QStringList header;
  for (int c = 0; c < SG_->columnCount(); ++c) header << SG_->horizontalHeaderItem(c)->text();
  rows.push_back(header);
  for (int r = 0; r < SG_->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < SG_->columnCount(); ++c)
      cells << (SG_->item(r, c) ? SG_->item(r, c)->text() : QString());
    rows.push_back(cells);
  }
  return rows;
}

// Joins the multiples in issue order, for example "1,1,2" for three issues. An empty table gives
// an empty text, which PlanChase reports as no plan.
QString TfrmMultiCalc::PlanText() const {
  QStringList multiples;
  for (int r = 0; r < SG_->rowCount(); ++r)
    if (SG_->item(r, 2)) multiples << SG_->item(r, 2)->text();
  return multiples.join(',');
}

// Reads the first level whichever is checked; it is the one a chase shows, and the customer may
// have edited its prize.
int64_t TfrmMultiCalc::FirstPrize() const { return edtBonus_[0]->value(); }

std::string TfrmMultiCalc::GridText(const std::vector<QStringList>& rows) {
  std::string out;
  for (const QStringList& cells : rows) {
    std::string line;
    for (const QString& cell : cells) {
      std::string bytes = gbk::FromUtf8(cell.toStdString());
      // Widths are counted in GBK bytes, where a Chinese character takes two: a heading of four
      // characters fills 8 bytes and gets 5 spaces. A cell of 13 bytes or more is kept whole.
      if (bytes.size() < 13) bytes.append(13 - bytes.size(), ' ');
      line += bytes;
    }
    // The trim also removes the 13 spaces of the empty first column, from headings and rows alike,
    // so they still line up. A line of nothing but spaces becomes an empty one.
    const size_t first = line.find_first_not_of(' ');
    const size_t last = line.find_last_not_of(' ');
    out += first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    out += "\r\n";
  }
  return out;
}

// Nothing is padded or trimmed here, so each line begins with the tab that follows the empty first
// column.
std::string TfrmMultiCalc::GridTabText(const std::vector<QStringList>& rows) {
  std::string out;
  for (const QStringList& cells : rows)
    out += gbk::FromUtf8(cells.join('\t').toStdString()) + "\r\n";
  return out;
}

void TfrmMultiCalc::btnExportClick() {
  int filter = 1;
  QString name = platform::SaveFileName(this, U("保存"),
                                        U("文本文件 (*.txt);;Excel文档 (*.xls);;Word文档 (*.doc)"),
                                        &filter, U("倍投方案"));
  if (name.isEmpty()) return;
  const char* const ext[] = {".txt", ".xls", ".doc"};
  // The filter number counts from 1; it is held to 1 to 3 and lowered by one to index the
  // extensions. The filter also decides the format below, whatever extension was typed: "plan.txt"
  // under the second filter still gets tabs.
  const int f = std::clamp(filter, 1, 3) - 1;
  if (!name.contains('.')) name += ext[f];
  QFile file(name);
  // Opened without text mode, since the lines already end in "\r\n" and a translation on Windows
  // would double the "\r". An existing file is replaced.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    platform::ShowError(U("对不起，文件无法保存：") + name, this);
    return;
  }
  // The workbook and document filters get the cells separated by tabs, which
  // both programs open as a table.
  const std::string text = f == 0 ? GridText(GridRows()) : GridTabText(GridRows());
  file.write(text.data(), qint64(text.size()));
}

// Accepting is what tells PlanChase to take the plan; closing the dialog in another way counts as
// a refusal.
void TfrmMultiCalc::btnReturnClick() { accept(); }

void TfrmMultiCalc::SetModalHook(TModalHook hook) { ModalHook() = std::move(hook); }

// Reuses the open calculator if there is one, giving it new prizes and captions but leaving its
// counts, multiples and table alone. Mind the argument order: lottery comes third here but first
// in SetLevels.
void TfrmMultiCalc::ShowMultiCalc(int prize1, int prize2, int lottery, int prize3) {
  TfrmMultiCalc* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "frmMultiCalc") {
      w = qobject_cast<TfrmMultiCalc*>(top);
      if (w) break;
    }
  }
  if (!w) {
    w = new TfrmMultiCalc(nullptr);
    w->setObjectName("frmMultiCalc");
    // The window has no parent, so closing it must also free it; the next call then finds none and
    // makes a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setModal(false);
  }
  w->SetLevels(lottery, prize1, prize2, prize3);
  w->show();
  w->raise();
  w->activateWindow();
}

bool TfrmMultiCalc::PlanChase(QWidget* parent, int issues, int64_t bets, int64_t multiple,
                              int64_t prize, QString* plan, int64_t* newPrize) {
  TfrmMultiCalc dlg(parent);
  // A name of its own keeps ShowMultiCalc from picking up this dialog as its calculator.
  dlg.setObjectName("frmMultiCalcChase");
  dlg.SetChaseMode(issues, bets, multiple, prize);
  // Calculated before the dialog appears, so the customer can confirm at once. The result is
  // ignored, as the inputs can still be changed and calculated again.
  dlg.btnExecClick();
  int result = QDialog::Rejected;
  if (ModalHook()) {
    ModalHook()(dlg);
    // The hook stands in for the modal loop; unless it accepts the dialog, the result remains
    // Rejected.
    result = dlg.result();
  } else {
    result = dlg.exec();
  }
  // A refusal empties the plan but leaves newPrize untouched. An accepted dialog without rows also
  // returns false, though newPrize has been written by then.
  if (result != QDialog::Accepted) {
    if (plan) plan->clear();
    return false;
  }
  if (plan) *plan = dlg.PlanText();
  if (newPrize) *newPrize = dlg.FirstPrize();
  return !dlg.PlanText().isEmpty();
}

}  // namespace purchase
