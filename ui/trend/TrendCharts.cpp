/*
 * Fills the omission and the sum and span pages from a TTrendDraws handed to their Show methods.
 * The omission page keeps a pointer to it and works out the bars again whenever another zone is
 * chosen. The sum and span page keeps no reference; it copies the figures into its line series.
 * LineValues reads such a series back.
 */
#include "ui/trend/TrendCharts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "ui/entry/ChipWidgets.h"
#include "ui/trend/TrendDraws.h"

namespace ui {

// ---------------------------------------------------------------- omission

TOmissionPage::TOmissionPage(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* caption = new QLabel("位置/号区：", this);
  zones_ = new QComboBox(this);
  zones_->setObjectName("cbxTrendZone");
  top->addWidget(caption);
  top->addWidget(zones_);
  top->addStretch(1);
  v->addLayout(top);
  auto* currentCaption = new QLabel("当前遗漏", this);
  currentCaption->setObjectName("lblCurrentOmission");
  current_ = new TStatChart("当前遗漏", this);
  current_->setObjectName("chtCurrentOmission");
  auto* maximumCaption = new QLabel("最大遗漏", this);
  maximumCaption->setObjectName("lblMaxOmission");
  maximum_ = new TStatChart("最大遗漏", this);
  maximum_->setObjectName("chtMaxOmission");
  v->addWidget(currentCaption);
  v->addWidget(current_, 1);
  v->addWidget(maximumCaption);
  v->addWidget(maximum_, 1);
  // ShowZone writes to both charts, so they must exist before the box can call it.
  connect(zones_, &QComboBox::currentIndexChanged, this, &TOmissionPage::ShowZone);
}

// The draws must outlive the page's use of them, since a later choice in the box reads them again
// through draws_.
void TOmissionPage::Show(const TTrendDraws& draws) {
  draws_ = &draws;
  // Clearing and refilling the box changes its index, which would run ShowZone on a half-filled
  // list. With the signals held back, the bars are set once, by the call at the end.
  const QSignalBlocker quiet(zones_);
  const int was = std::max(0, zones_->currentIndex());
  zones_->clear();
  for (const drawstats::TDrawZone& z : draws.Form().zones)
    zones_->addItem(QString::fromStdString(z.title));
  // Keeps the chosen zone where it can: index 4 with only three zones left becomes 2. With no
  // zones this gives -1, and ShowZone then empties both charts.
  zones_->setCurrentIndex(std::min(was, zones_->count() - 1));
  ShowZone(zones_->currentIndex());
}

void TOmissionPage::ShowZone(int zone) {
  // Covers a call before the first Show and an empty box; the sign is tested before the cast,
  // which would turn -1 into a huge index.
  if (!draws_ || zone < 0 || static_cast<size_t>(zone) >= draws_->Form().zones.size()) {
    current_->SetBars({}, {});
    maximum_->SetBars({}, {});
    return;
  }
  const drawstats::TDrawZone& z = draws_->Form().zones[static_cast<size_t>(zone)];
  const drawstats::TDraws column = draws_->ZoneDraws(static_cast<size_t>(zone));
  const QStringList labels = draws_->ValueLabels(static_cast<size_t>(zone));
  current_->SetBars(labels, drawstats::Omissions(column, z.lo, z.hi));
  maximum_->SetBars(labels, drawstats::MaxOmissions(column, z.lo, z.hi));
}

// ---------------------------------------------------------------- sum and span

namespace {

// Builds an empty chart with one line series and two value axes, the layout FillLine casts to
// without checking. The series and axes must be on the chart before they are attached to each
// other.
QChartView* LineChart(const QString& title, const QColor& colour, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  auto* series = new QLineSeries;
  series->setName(title);
  series->setColor(colour);
  series->setPointsVisible(true);
  chart->addSeries(series);
  auto* x = new QValueAxis;
  x->setLabelFormat("%d");
  x->setTitleText("期次（左旧右新）");
  auto* y = new QValueAxis;
  y->setLabelFormat("%d");
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing, true);
  return view;
}

// Puts the values, given newest first, on the line oldest first.
void FillLine(QChartView* view, const std::vector<int>& newestFirst) {
  QChart* chart = view->chart();
  auto* series = static_cast<QLineSeries*>(chart->series().front());
  QList<QPointF> points;
  const int n = static_cast<int>(newestFirst.size());
  // Newest first 15, 9, 12 becomes the points (1,12), (2,9), (3,15).
  for (int i = 0; i < n; ++i) points << QPointF(i + 1, newestFirst[static_cast<size_t>(n - 1 - i)]);
  series->replace(points);
  // These stand in when there are no draws, giving a y range from 0 to 3 before rounding.
  int lo = 0, hi = 1;
  if (!newestFirst.empty()) {
    lo = *std::min_element(newestFirst.begin(), newestFirst.end());
    hi = *std::max_element(newestFirst.begin(), newestFirst.end());
  }
  const auto axes = chart->axes();
  for (QAbstractAxis* a : axes) {
    auto* axis = static_cast<QValueAxis*>(a);
    // The horizontal axis spans at least 1 to 2, so a single draw does not leave it without width.
    if (a->orientation() == Qt::Horizontal)
      axis->setRange(1, std::max(2, n));
    else {
      // Leaves two units of room on either side but never goes below zero: values from 1 to 15
      // give 0 to 17.
      axis->setRange(std::max(0, lo - 2), hi + 2);
      axis->applyNiceNumbers();  // whole ticks, not a fifth of an odd range
    }
  }
}

}  // namespace

TSumSpanPage::TSumSpanPage(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  sum_ = LineChart("和值", QColor(0xd4, 0x33, 0x2f), this);
  sum_->setObjectName("chtSum");
  span_ = LineChart("跨度", QColor(0x2d, 0x6b, 0xd1), this);
  span_->setObjectName("chtSpan");
  v->addWidget(sum_, 1);
  v->addWidget(span_, 1);
}

void TSumSpanPage::Show(const TTrendDraws& draws) {
  // A number lottery's sum and span are its front zone's; the title says so.
  const auto& form = draws.Form();
  // Positional lotteries, and forms without zones, get the plain titles.
  const QString of = form.positional || form.zones.empty()
                         ? QString()
                         : "（" + QString::fromStdString(form.zones.front().title) + "）";
  sum_->chart()->setTitle("和值" + of);
  span_->chart()->setTitle("跨度" + of);
  FillLine(sum_, draws.Sums());
  FillLine(span_, draws.Spans());
}

// Returns the values oldest first, the reverse of Sums() and Spans(). A null view, or a chart
// whose first series is missing or not a line, gives an empty list. The cast loses nothing, as
// FillLine stores whole numbers.
std::vector<int> LineValues(const QChartView* view) {
  std::vector<int> out;
  if (!view || view->chart()->series().isEmpty()) return out;
  const auto* series = qobject_cast<const QLineSeries*>(view->chart()->series().front());
  if (!series) return out;
  for (const QPointF& p : series->points()) out.push_back(static_cast<int>(p.y()));
  return out;
}

}  // namespace ui
