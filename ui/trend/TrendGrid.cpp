/*
 * Turns a TTrendDraws into a table. Show first derives a column map from the form's zones, then
 * sizes the table and fills the title row, the draw rows and the foot rows through that map.
 * RowOfDraw, FootRow and ColumnOf translate draws, foot rows and values into table positions; they
 * read the count and zone bounds that Show stores, so they answer -1 or describe an empty layout
 * until it has run. Cells that carry kBallRole are drawn by the delegate as balls, the others by
 * the default painting.
 */
#include "ui/trend/TrendGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/trend/TrendDraws.h"

namespace ui {

namespace {

// One title row above the draws names the positions or zones.
constexpr int kTitleRows = 1;
constexpr int kFixedColumns = 2;  // issue, code

const QColor kRed(0xd4, 0x33, 0x2f);
const QColor kBlue(0x2d, 0x6b, 0xd1);
const QColor kOmission(0xa8, 0xa8, 0xa8);
const QColor kZoneTint(0xfa, 0xf5, 0xea);
const QColor kFootBack(0xff, 0xf3, 0xd6);
const QColor kTitleBack(0xf4, 0xef, 0xe6);
const QColor kDark(0x5a, 0x3a, 0x10);

// The ball colour of a zone: a digit lottery's positions take turns, a number
// lottery's front zone is red and its back zone blue.
QColor BallColour(size_t zone) { return zone % 2 == 0 ? kRed : kBlue; }

// Paints the ball cells as filled circles with the value in white.
class TBallDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The presence of kBallRole alone decides the branch, so a cell becomes a ball by its data and
  // not by its position.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QVariant ball = index.data(TTrendGrid::kBallRole);
    if (!ball.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    // The base painting is skipped for a ball, so the cell's background has to be filled here or
    // the zone tint would be lost around the circle.
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The shorter side less 3 keeps the circle inside the cell: a 23 by 21 rect gives a diameter
    // of 18.
    const int d = std::min(option.rect.width(), option.rect.height()) - 3;
    const QRect circle(option.rect.center().x() - d / 2, option.rect.center().y() - d / 2, d, d);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ball.value<QColor>());
    painter->drawEllipse(circle);
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(circle, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

// The item has no owner until setItem hands it to the table. Its flags leave out selectable and
// editable.
QTableWidgetItem* Cell(const QString& text, const QColor& back, const QColor& fore) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  item->setBackground(back);
  item->setForeground(fore);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TTrendGrid::TTrendGrid(QWidget* parent) : QTableWidget(parent) {
  setObjectName("grdTrend");
  // setItemDelegate does not take ownership, so the grid is made the delegate's parent to have it
  // deleted.
  setItemDelegate(new TBallDelegate(this));
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(22);
  horizontalHeader()->setMinimumSectionSize(20);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);
  setShowGrid(true);
  setGridStyle(Qt::DotLine);
  // Gaps of two digits must show whole in the narrow value columns.
  setTextElideMode(Qt::ElideNone);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  setFont(small);
}

// Everything needed later is copied into items and members, so the draws need not outlive the
// call.
void TTrendGrid::Show(const TTrendDraws& draws) {
  // clear deletes the items but keeps the table's dimensions, and spans are the view's own state.
  // Spans left from a former layout would cover cells of the new one.
  clear();
  clearSpans();
  zoneFirst_.clear();
  zoneLo_.clear();
  zoneHi_.clear();
  const auto& form = draws.Form();
  const auto& list = draws.Draws();
  draws_ = static_cast<int>(list.size());

  QStringList headers{"期号", "开奖号码"};
  int column = kFixedColumns;
  for (size_t z = 0; z < form.zones.size(); ++z) {
    zoneFirst_.push_back(column);
    zoneLo_.push_back(form.zones[z].lo);
    zoneHi_.push_back(form.zones[z].hi);
    headers << draws.ValueLabels(z);
    // Both bounds count: a zone of 1 to 33 starting at column 2 fills 2 to 34, and the next zone
    // starts at 35.
    column += form.zones[z].hi - form.zones[z].lo + 1;
  }
  // The dimensions must be set before the labels and items, since those outside the current table
  // are not placed.
  setColumnCount(column);
  setRowCount(kTitleRows + draws_ + kFootRows);
  setHorizontalHeaderLabels(headers);
  setColumnWidth(0, 96);
  setColumnWidth(1, form.positional ? 64 : 150);
  for (int c = kFixedColumns; c < column; ++c) setColumnWidth(c, 24);

  // The title row: the position or zone over its columns.
  setSpan(0, 0, 1, kFixedColumns);
  setItem(0, 0, Cell("期号 / 开奖号码", kTitleBack, kDark));
  for (size_t z = 0; z < form.zones.size(); ++z) {
    const int width = zoneHi_[z] - zoneLo_[z] + 1;
    // A span of a single cell has no effect and makes Qt warn, so a zone with one value gets none.
    if (width > 1) setSpan(0, zoneFirst_[z], 1, width);
    QTableWidgetItem* title =
        Cell(QString::fromStdString(form.zones[z].title), kTitleBack, BallColour(z));
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    setItem(0, zoneFirst_[z], title);
  }

  // The draws, oldest at the top so that the newest meets the foot rows.
  std::vector<std::vector<std::vector<int>>> running(form.zones.size());
  std::vector<drawstats::TDraws> zoneDraws(form.zones.size());
  for (size_t z = 0; z < form.zones.size(); ++z) {
    zoneDraws[z] = draws.ZoneDraws(z);
    // Indexed by zone, then draw (newest first), then value less the zone's low bound. A gap of 0
    // marks a value drawn in that very draw.
    running[z] = drawstats::RunningOmissions(zoneDraws[z], zoneLo_[z], zoneHi_[z]);
  }
  for (int d = 0; d < draws_; ++d) {
    const int row = RowOfDraw(d);
    setItem(row, 0, Cell(list[static_cast<size_t>(d)].issueText, Qt::white, kDark));
    setItem(row, 1, Cell(list[static_cast<size_t>(d)].codeText, Qt::white, kRed));
    for (size_t z = 0; z < form.zones.size(); ++z) {
      const QColor back = z % 2 ? kZoneTint : QColor(Qt::white);
      const QStringList labels = draws.ValueLabels(z);
      for (int v = zoneLo_[z]; v <= zoneHi_[z]; ++v) {
        const int gap = running[z][static_cast<size_t>(d)][static_cast<size_t>(v - zoneLo_[z])];
        // Labels count from 0: in a zone of 1 to 33, value 7 takes labels[6] when drawn, while a
        // gap of 3 shows as "3".
        QTableWidgetItem* cell =
            Cell(gap == 0 ? labels[v - zoneLo_[z]] : QString::number(gap), back, kOmission);
        if (gap == 0) cell->setData(kBallRole, BallColour(z));
        setItem(row, ColumnOf(z, v), cell);
      }
    }
  }

  // The foot: each value's figures over all the draws shown.
  static const char* const kFootNames[kFootRows] = {"出现次数", "当前遗漏", "最大遗漏", "平均遗漏"};
  for (int f = 0; f < kFootRows; ++f) {
    const int row = FootRow(static_cast<TFootRow>(f));
    setSpan(row, 0, 1, kFixedColumns);
    setItem(row, 0, Cell(kFootNames[f], kFootBack, kDark));
  }
  for (size_t z = 0; z < form.zones.size(); ++z) {
    const int lo = zoneLo_[z], hi = zoneHi_[z];
    // One index picks the name, the figures and the row, so this order and that of kFootNames must
    // both match TFootRow.
    const std::vector<int> figures[kFootRows] = {drawstats::HitCounts(zoneDraws[z], lo, hi),
                                                 drawstats::Omissions(zoneDraws[z], lo, hi),
                                                 drawstats::MaxOmissions(zoneDraws[z], lo, hi),
                                                 drawstats::AverageOmissions(zoneDraws[z], lo, hi)};
    for (int f = 0; f < kFootRows; ++f)
      for (int v = lo; v <= hi; ++v)
        setItem(FootRow(static_cast<TFootRow>(f)), ColumnOf(z, v),
                Cell(QString::number(figures[f][static_cast<size_t>(v - lo)]), kFootBack, kDark));
  }
  // The newest draws and the foot rows lie at the bottom, so they are what shows first.
  scrollToBottom();
}

// Flips newest first into oldest at the top: with 30 draws, place 0 is row 30 and place 29 is row
// 1, just below the title.
int TTrendGrid::RowOfDraw(int newestFirst) const {
  if (newestFirst < 0 || newestFirst >= draws_) return -1;
  return kTitleRows + draws_ - 1 - newestFirst;
}

// kFootRows is the count and not a row, so it gives -1 too. With 30 draws, kHits is row 31 and
// kAverage row 34.
int TTrendGrid::FootRow(TFootRow row) const {
  return row >= 0 && row < kFootRows ? kTitleRows + draws_ + row : -1;
}

// The zone is checked first because the bounds are indexed with it. For a zone that starts at
// column 35 with low bound 1, value 5 is in column 39.
int TTrendGrid::ColumnOf(size_t zone, int value) const {
  if (zone >= zoneFirst_.size() || value < zoneLo_[zone] || value > zoneHi_[zone]) return -1;
  return zoneFirst_[zone] + value - zoneLo_[zone];
}

}  // namespace ui
