// The controls of the chase dialog, their names and captions, their layout,
// and the events they raise.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/TYanListView.h"
#include "platform/MessageBox.h"
#include "purchase/TfrmTraceConfirm.h"

namespace purchase {

namespace {

// Decodes a UTF-8 literal into the UTF-16 text that Qt widgets hold; the Chinese captions below go
// through it.
QString U(const char* s) { return QString::fromUtf8(s); }

const char kTitle[] = "彩票追号投注确认";
const char kNote[] = "（中奖奖金及收益率请以实际投注为准）";

}  // namespace

// Works in three stages: create the widgets, place them in layouts, connect their signals. The
// connections come last because they need the widgets and the menu's actions to exist. It is meant
// to run once per dialog, since a second call would build a second set of widgets and overwrite
// the member pointers. Qt's parent ownership deletes the widgets with the dialog.
void TfrmTraceConfirm::BuildLayout() {
  auto* title = new QLabel(U(kTitle), this);
  title->setObjectName("lblTitle");
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  title->setFont(big);
  auto* note = new QLabel(U(kNote), this);
  note->setObjectName("lblNote");

  lblChipCount_ = new QLabel(this);
  lblChipCount_->setObjectName("lblChipCount");
  lblChipMoney_ = new QLabel(this);
  lblChipMoney_->setObjectName("lblChipMoney");
  lblRebate_ = new QLabel(QString::number(kPayFactor, 'f', 3), this);
  lblRebate_->setObjectName("lblRebate");
  // A hidden widget takes no room in a layout, so this label can sit in the grid below without
  // leaving a gap.
  lblRebate_->hide();

  cbxIssue_ = new QComboBox(this);
  cbxIssue_->setObjectName("cbxIssue");
  cbxIssue_->setEditable(false);
  // Keeps the box about twelve characters wide even while it has no items.
  cbxIssue_->setMinimumContentsLength(12);
  edtTraceCount_ = new QSpinBox(this);
  edtTraceCount_->setObjectName("edtTraceCount");
  // Above 300 is refused with a message rather than by the box itself.
  edtTraceCount_->setRange(0, 99999);
  // setValue does not raise editingFinished, so starting at 20 does not run edtTraceCountExit.
  edtTraceCount_->setValue(20);
  btnRefreshIssue_ = new QPushButton(U("刷新 =>"), this);
  btnRefreshIssue_->setObjectName("btnRefreshIssue");

  lvwChip_ = new app::TYanListView(this);
  lvwChip_->setObjectName("lvwChip");
  app::TYanListModel* model = lvwChip_->ListModel();
  // Column 0 has no caption and is hidden below, so the visible columns are 1 to 7. All the column
  // numbers that follow count from the hidden one.
  model->SetColumns({"", U("彩票期号"), U("倍数"), U("注数"), U("本期投入"), U("累计投入"),
                     U("中奖奖金"), U("收益率")});
  model->SetColumnKind(1, app::TSortKind::Text);
  // The columns up to 6 hold counts and money and are marked as whole numbers; compared as text,
  // "100" would come before "20".
  for (int c = 2; c <= 6; ++c) model->SetColumnKind(c, app::TSortKind::Whole);
  model->SetColumnKind(7, app::TSortKind::Decimal);
  for (int c = 2; c <= 7; ++c) model->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  model->SetColumnColour(2, QColor(0xCC, 0x00, 0x00));
  // The column is hidden in the view only, so the model keeps it and the other indexes do not
  // shift.
  lvwChip_->setColumnHidden(0, true);
  lvwChip_->header()->resizeSection(1, 110);
  for (int c = 2; c <= 7; ++c) lvwChip_->header()->resizeSection(c, 76);
  lvwChip_->setMinimumSize(560, 260);
  // Without this policy the view would not emit customContextMenuRequested, and the menu connected
  // at the end would not open.
  lvwChip_->setContextMenuPolicy(Qt::CustomContextMenu);

  edtChipMul_ = new QSpinBox(this);
  edtChipMul_->setObjectName("edtChipMul");
  // The lower bound of 1 keeps a zero multiple from being entered.
  edtChipMul_->setRange(1, kMaxMultiple);
  btnChangeMulti_ = new QPushButton(U("修改倍数"), this);
  btnChangeMulti_->setObjectName("btnChangeMulti");
  btnDoubleMulti_ = new QPushButton(U("连续翻倍"), this);
  btnDoubleMulti_->setObjectName("btnDoubleMulti");
  btnSameMulti_ = new QPushButton(U("相同倍数"), this);
  btnSameMulti_->setObjectName("btnSameMulti");
  btnMultiCalc_ = new QPushButton(U("倍投计算器"), this);
  btnMultiCalc_->setObjectName("btnMultiCalc");

  lblTotalChipMoney_ = new QLabel("0.00", this);
  lblTotalChipMoney_->setObjectName("lblTotalChipMoney");
  QFont strong = lblTotalChipMoney_->font();
  strong.setBold(true);
  lblTotalChipMoney_->setFont(strong);
  edtStopBonus_ = new QLineEdit(this);
  edtStopBonus_->setObjectName("edtStopBonus");
  // Admits digits only, so no sign or decimal point can be typed. An empty field also matches the
  // pattern, so code reading the amount must expect empty text.
  edtStopBonus_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtStopBonus_));
  edtStopBonus_->setMaximumWidth(80);

  lblOutcome_ = new QLabel(this);
  lblOutcome_->setObjectName("lblOutcome");
  lblOutcome_->setWordWrap(true);
  lblOutcome_->setStyleSheet("color: #CC0000; font-weight: bold;");
  // Stays out of the layout until it is shown, when its row appears above the buttons.
  lblOutcome_->hide();

  btnOK_ = new QPushButton(U("提交投注(&O)"), this);
  btnOK_->setObjectName("btnOK");
  // Enter presses this button unless another push button has the focus.
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(U("取消投注(&C)"), this);
  btnCancel_->setObjectName("btnCancel");

  popup_ = new QMenu(this);
  popup_->setObjectName("pmnChip");
  // The menu owns the actions it creates, so these local pointers stay valid for the connections
  // below as long as popup_ lives.
  QAction* actChange = popup_->addAction(U("修改倍数"));
  QAction* actDouble = popup_->addAction(U("连续翻倍投注"));
  QAction* actSame = popup_->addAction(U("使用相同倍数"));
  popup_->addSeparator();
  QAction* actRefresh = popup_->addAction(U("刷新(&R)"));
  actChange->setObjectName("actChangeMulti");

  // ---- layout
  auto* info = new QGridLayout;
  info->addWidget(new QLabel(U("投注注数："), this), 0, 0);
  info->addWidget(lblChipCount_, 0, 1);
  info->addWidget(new QLabel(U("投注金额："), this), 0, 2);
  info->addWidget(lblChipMoney_, 0, 3);
  info->addWidget(lblRebate_, 0, 4);
  info->addWidget(new QLabel(U("追号开始期号："), this), 1, 0);
  info->addWidget(cbxIssue_, 1, 1);
  info->addWidget(new QLabel(U("追号期数："), this), 1, 2);
  info->addWidget(edtTraceCount_, 1, 3);
  info->addWidget(btnRefreshIssue_, 1, 4);
  // Column 5 is empty and takes the spare width, which keeps the labels and fields packed to the
  // left.
  info->setColumnStretch(5, 1);

  auto* multiRow = new QHBoxLayout;
  multiRow->addWidget(new QLabel(U("倍数设置："), this));
  multiRow->addWidget(edtChipMul_);
  multiRow->addWidget(btnChangeMulti_);
  multiRow->addWidget(btnDoubleMulti_);
  multiRow->addWidget(btnSameMulti_);
  multiRow->addWidget(btnMultiCalc_);
  multiRow->addStretch();
  multiRow->addWidget(new QLabel(U("总金额："), this));
  multiRow->addWidget(lblTotalChipMoney_);
  multiRow->addWidget(new QLabel(U("元"), this));

  auto* stopRow = new QHBoxLayout;
  stopRow->addWidget(new QLabel(U("追号方案在中奖且奖金 >"), this));
  stopRow->addWidget(edtStopBonus_);
  stopRow->addWidget(new QLabel(U("元时自动终止（取消剩余投注）"), this));
  stopRow->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);

  auto* box = new QVBoxLayout(this);
  box->addWidget(title, 0, Qt::AlignHCenter);
  box->addWidget(note, 0, Qt::AlignHCenter);
  box->addLayout(info);
  // Only the list has a stretch factor, so it gets the extra height when the dialog grows.
  box->addWidget(lvwChip_, 1);
  box->addLayout(multiRow);
  box->addLayout(stopRow);
  box->addWidget(lblOutcome_);
  box->addLayout(buttons);
  resize(680, 560);

  // ---- events; no exception may leave a handler
  auto guarded = [this](void (TfrmTraceConfirm::*fn)()) {
    // fn is captured by value because the handler runs long after BuildLayout has returned. Qt
    // does not support exceptions passing through its event loop, so a std::exception ends here as
    // a message box.
    return [this, fn] {
      try {
        (this->*fn)();
      } catch (const std::exception& e) {
        platform::ShowError(QString::fromUtf8(e.what()), this);
      }
    };
  };
  connect(btnRefreshIssue_, &QPushButton::clicked, this,
          guarded(&TfrmTraceConfirm::btnRefreshIssueClick));
  connect(actRefresh, &QAction::triggered, this, guarded(&TfrmTraceConfirm::btnRefreshIssueClick));
  connect(btnSameMulti_, &QPushButton::clicked, this,
          guarded(&TfrmTraceConfirm::btnSameMultiClick));
  connect(actSame, &QAction::triggered, this, guarded(&TfrmTraceConfirm::btnSameMultiClick));
  connect(btnDoubleMulti_, &QPushButton::clicked, this,
          guarded(&TfrmTraceConfirm::btnDoubleMultiClick));
  connect(actDouble, &QAction::triggered, this, guarded(&TfrmTraceConfirm::btnDoubleMultiClick));
  connect(btnChangeMulti_, &QPushButton::clicked, this,
          guarded(&TfrmTraceConfirm::btnChangeMultiClick));
  connect(actChange, &QAction::triggered, this, guarded(&TfrmTraceConfirm::btnChangeMultiClick));
  // A double click on a row does the same as the change button. The index the signal carries is
  // dropped, as Qt allows a slot with fewer arguments, so the handler has to find the row itself.
  connect(lvwChip_, &QAbstractItemView::doubleClicked, this,
          guarded(&TfrmTraceConfirm::btnChangeMultiClick));
  connect(btnMultiCalc_, &QPushButton::clicked, this,
          guarded(&TfrmTraceConfirm::btnMultiCalcClick));
  connect(edtTraceCount_, &QSpinBox::editingFinished, this,
          guarded(&TfrmTraceConfirm::edtTraceCountExit));
  connect(btnOK_, &QPushButton::clicked, this, guarded(&TfrmTraceConfirm::btnOKClick));
  // Cancel goes straight to reject, which QDialog also calls for Esc.
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmTraceConfirm::reject);
  // The selection model belongs to the model now set on the view. Setting another model later
  // would replace it, and this connection would stay on the old one.
  connect(lvwChip_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateEnabled(); });
  connect(lvwChip_, &QWidget::customContextMenuRequested, this, [this, actChange](QPoint at) {
    // Worked out each time the menu opens, as the selection and the busy state change between
    // openings.
    actChange->setEnabled(!Busy() && !lvwChip_->SelectedData().empty());
    // The view reports the position in viewport coordinates, so mapping it through the view itself
    // would misplace the menu by the header and frame.
    popup_->popup(lvwChip_->viewport()->mapToGlobal(at));
  });
}

}  // namespace purchase
