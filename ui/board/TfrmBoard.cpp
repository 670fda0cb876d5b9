/*
 * Runs a window that lists one day's draws of a lottery, fetched by two chained requests. Query
 * empties the list and asks for the day's issues, IssuesArrived turns the answer into a range and
 * asks for its draws, and DrawsArrived parses them into draws_, from which ShowRows fills the
 * list. Both answers carry the ticket of their query, and only the newest ticket may change the
 * window. The busy cursor is held from Query until DrawsArrived or Failed releases it. Export
 * reads the rows back from the list and sends no request.
 */
#include "ui/board/TfrmBoard.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommandChannel.h"
#include "app/TYanListView.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "ui/board/BoardRows.h"
#include "ui/files/FileBase.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kNoDraws = "对不起，所选日期的开奖公告下载失败或该日未开奖！";
// Odd-numbered rows (the second, the fourth …) of the list.
const QColor kAlternateRow(0xFF, 0xFF, 0xEE);

// The board follows the service's day: its draws are dated on the service's clock.
QDateTime Now() { return platform::TClock::Instance().ServiceNow(); }

}  // namespace

TfrmBoard* TfrmBoard::ShowBoard(int lotteryType, const QString& lotteryName) {
  TfrmBoard* board = nullptr;
  // The board is looked up among the live windows and not through a kept pointer, because it
  // deletes itself on close and such a pointer would dangle.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<TfrmBoard*>(top); b && b->objectName() == "frmBoard") board = b;
  if (!board) board = new TfrmBoard();
  // The lottery must be set before Query, which builds its request from lottery_.
  board->SetLottery(lotteryType, lotteryName);
  board->Query();
  board->show();
  board->raise();
  board->activateWindow();
  return board;
}

TfrmBoard::TfrmBoard(QWidget* parent) : TfrmFileBase(parent) {
  setObjectName("frmBoard");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(U("开奖公告"));
  resize(640, 520);

  lblCaption_ = new QLabel(this);
  lblCaption_->setObjectName("lblCaption");
  QFont captionFont = lblCaption_->font();
  captionFont.setBold(true);
  captionFont.setPointSize(captionFont.pointSize() + 3);
  lblCaption_->setFont(captionFont);

  dtpDate_ = new QDateEdit(this);
  dtpDate_->setObjectName("dtpDate");
  dtpDate_->setCalendarPopup(true);
  dtpDate_->setDisplayFormat("yyyy-MM-dd");
  dtpDate_->setDate(Now().date());
  queriedDay_ = dtpDate_->date();

  btnView_ = new QPushButton(U("查看"), this);
  btnView_->setObjectName("btnView");
  btnExport_ = new QPushButton(U("导出"), this);
  btnExport_->setObjectName("btnExport");
  btnClose_ = new QPushButton(U("关闭"), this);
  btnClose_->setObjectName("btnClose");

  lvwIssue_ = new app::TYanListView(this);
  lvwIssue_->setObjectName("lvwIssue");
  app::TYanListModel* model = lvwIssue_->ListModel();
  model->SetColumns(board::BoardHeaders());
  // These columns hold numbers and are to sort by value; as text, "10" would come before "9".
  model->SetColumnKind(board::kColNo, app::TSortKind::Whole);
  model->SetColumnKind(board::kColIssue, app::TSortKind::Whole);
  model->SetColumnKind(board::kColSum, app::TSortKind::Whole);
  for (int c : {board::kColNo, board::kColSum})
    model->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  lvwIssue_->setColumnHidden(board::kColHidden, true);
  lvwIssue_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwIssue_->setAlternatingRowColors(true);
  QPalette palette = lvwIssue_->palette();
  palette.setColor(QPalette::AlternateBase, kAlternateRow);
  lvwIssue_->setPalette(palette);
  // Indexed by TBoardColumn, with an entry for the hidden column too. A new column needs its width
  // here, or the loop below reads past the end of the array.
  const int widths[] = {0, 48, 110, 130, 130, 50, 60, 60};
  for (int c = board::kColNo; c < board::kColumnCount; ++c) lvwIssue_->setColumnWidth(c, widths[c]);

  auto* top = new QHBoxLayout;
  top->addWidget(lblCaption_, 1);
  top->addWidget(dtpDate_);
  top->addWidget(btnView_);
  top->addWidget(btnExport_);
  top->addWidget(btnClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lvwIssue_, 1);

  connect(btnView_, &QPushButton::clicked, this, &TfrmBoard::Query);
  connect(btnExport_, &QPushButton::clicked, this, &TfrmBoard::Export);
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
}

TfrmBoard::~TfrmBoard() = default;

void TfrmBoard::SetLottery(int lotteryType, const QString& lotteryName) {
  lottery_ = lotteryType;
  lotteryName_ = lotteryName.isEmpty()
                     ? QString::fromStdString(TLotBuyBase::LotteryName(lotteryType))
                     : lotteryName;
  lblCaption_->setText(lotteryName_ + U(" 开奖公告"));
}

// Rows may have been filled while the window was still hidden, so the scroll to the newest end is
// repeated here.
void TfrmBoard::showEvent(QShowEvent* event) {
  TfrmFileBase::showEvent(event);
  lblCaption_->setText(lotteryName_ + U(" 开奖公告"));
  ScrollToLast();
}

void TfrmBoard::ScrollToLast() {
  const int rows = lvwIssue_->ListModel()->rowCount();
  if (rows > 1) lvwIssue_->scrollTo(lvwIssue_->ListModel()->index(rows - 1, board::kColNo));
}

void TfrmBoard::Query() {
  // Raising the number makes every answer still under way stale. After two quick clicks the
  // tickets are 1 and 2, and the answer for 1 finds ticket_ at 2 and is dropped.
  const int ticket = ++ticket_;
  lvwIssue_->ListModel()->Clear();
  draws_.clear();
  // A dropped query never releases its cursor itself; this assignment replaces it, and the newest
  // query's end frees the new one.
  busy_ = std::make_unique<platform::TBusyCursor>();
  // The day is fixed here because the user can change the date field without querying again; the
  // rows and the export name must go on using the day that was asked for.
  queriedDay_ = dtpDate_->date();
  const auto [start, end] = board::DayWindow(queriedDay_, Now());
  const std::string body = protocol::commands::IssuesInWindow(ServiceNoOf(lottery_), start, end);
  app::Channel()->PostAsync(
      "8231", QString::fromStdString(body), 0,
      [this, ticket](const app::TServerReply& r) { IssuesArrived(ticket, r); }, this);
}

void TfrmBoard::IssuesArrived(int ticket, const app::TServerReply& reply) {
  // Returns without touching busy_, which by now belongs to the newer query.
  if (ticket != ticket_) return;
  if (!reply.success) return Failed();
  // Only the ends of the issue list go into the second request: "101;102;103" asks for the draws
  // from 101 to 103.
  const auto range = board::IssueRange(protocol::IssueListText(reply.Answer()));
  // A day without issues has no draws to ask for.
  if (!range) return Failed();
  const std::string body = protocol::commands::DrawResults(
      ServiceNoOf(lottery_), std::to_string(range->first), std::to_string(range->second));
  app::Channel()->PostAsync(
      "8236", QString::fromStdString(body), 0,
      [this, ticket](const app::TServerReply& r) { DrawsArrived(ticket, r); }, this);
}

void TfrmBoard::DrawsArrived(int ticket, const app::TServerReply& reply) {
  if (ticket != ticket_) return;
  if (!reply.success) return Failed();
  // lottery_ is still the one the request was made for: SetLottery is called only by ShowBoard,
  // which runs Query straight after and so makes older tickets stale.
  const std::string serviceNo = std::to_string(ServiceNoOf(lottery_));
  if (!protocol::ParseDrawCodes(reply.Answer(), serviceNo, &draws_)) return Failed();
  ShowRows();
  busy_.reset();
}

void TfrmBoard::Failed() {
  // The cursor is given back before the warning appears, so the user does not answer it under a
  // busy cursor. The list stays empty, as Query left it.
  busy_.reset();
  platform::ShowWarning(U(kNoDraws), this);
}

void TfrmBoard::ShowRows() {
  std::vector<QStringList> rows;
  rows.reserve(draws_.size());
  // The row number comes from the position in draws_, so it stays with its draw when the list is
  // sorted another way.
  for (size_t i = 0; i < draws_.size(); ++i)
    rows.push_back(board::BoardRow(lottery_, draws_[i], int(i), queriedDay_));
  lvwIssue_->ListModel()->SetRows(rows);
  ScrollToLast();
}

void TfrmBoard::Export() {
  const QString name = lotteryName_ + "_" + queriedDay_.toString("yyyyMMdd") + ".txt";
  const QString path = SaveFile(U("文本文件(*.txt)|*.txt"), QString(), name, "txt");
  // No path means no file was chosen; the export ends without a message.
  if (path.isEmpty()) return;
  // The rows in the order the list shows them.
  const app::TYanListModel* model = lvwIssue_->ListModel();
  std::vector<QStringList> rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    // The hidden column is copied as well, since BoardText finds cells by TBoardColumn and leaves
    // that one out itself.
    for (int c = 0; c < board::kColumnCount; ++c) cells << model->Cell(r, c);
    rows.push_back(cells);
  }
  QString error;
  if (!files::WriteWholeFile(path, board::BoardText(rows), &error))
    platform::ShowError(U("文件保存失败：") + path + "\r\n" + error, this);
}

}  // namespace ui
