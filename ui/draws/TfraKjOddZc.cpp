#include "ui/draws/TfraKjOddZc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/Log.h"
#include "app/WebLogin.h"
#include "engine/LotteryTable.h"

namespace ui {

namespace {

// Mode of OpenClientPage that asks for the embedded browser.
constexpr int kEmbeddedBrowser = 2;
// The first link's colour; the third link turns red for match odds betting.
const QColor kLinkColour(0, 0, 160);
const QColor kRed(255, 0, 0);

void Colour(QLabel* label, const QColor& colour) {
  label->setStyleSheet(QString("color: %1; text-decoration: underline;").arg(colour.name()));
  label->setProperty("linkColour", colour.name());
}

}  // namespace

TfraKjOddZc::TfraKjOddZc(QWidget* parent) : TfraKjBase(parent) {
  setObjectName("fraKjOddZc");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 2, 4, 2);
  lblCaption_ = new QLabel(this);
  lblCaption_->setObjectName("lblCaption");
  lblCaption_->setAlignment(Qt::AlignCenter);
  QFont bold = lblCaption_->font();
  bold.setBold(true);
  lblCaption_->setFont(bold);
  v->addWidget(lblCaption_);
  auto* h = new QHBoxLayout;
  struct Link {
    const char* name;
    const char* caption;
    const char* page;
  };
  static constexpr Link kLinks[] = {
      {"lblKjSpf", "胜平负", "kaijiang&id=1"}, {"RzLabel2", "进球数", "kaijiang&id=2"},
      {"lblKjSxp", "上下盘", "kaijiang&id=3"}, {"RzLabel4", "半全场", "kaijiang&id=5"},
      {"RzLabel5", "猜比分", "kaijiang&id=4"},
  };
  for (size_t i = 0; i < links_.size(); ++i) {
    QLabel* link = new QLabel(QString::fromUtf8(kLinks[i].caption), this);
    link->setObjectName(kLinks[i].name);
    // The hint is the page key the click opens.
    link->setToolTip(QString::fromLatin1(kLinks[i].page));
    link->setCursor(Qt::PointingHandCursor);
    Colour(link, kLinkColour);
    link->installEventFilter(this);
    links_[i] = link;
    h->addWidget(link);
  }
  v->addLayout(h);
  v->addStretch(1);
  SetLottery(0);
}

void TfraKjOddZc::SetLottery(int lottery) {
  lottery_ = lottery;
  QLabel* third = links_[2];
  // Match odds betting has a schedule page where single-match betting has its
  // handicap results.
  if (OwnRulesOf(lottery) == TLotRules::kNewDc) {
    lblCaption_->setText("竞彩足球 开奖公告");
    third->setText("赛程");
    Colour(third, kRed);
  } else {
    lblCaption_->setText("单场足彩 开奖公告");
    third->setText("上下盘");
    Colour(third, QColor(links_[0]->property("linkColour").toString()));
  }
}

bool TfraKjOddZc::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    for (QLabel* link : links_) {
      if (watched != link || mouse->button() != Qt::LeftButton) continue;
      // No exception may leave the event loop from a click.
      try {
        app::OpenClientPage(link->toolTip(), kEmbeddedBrowser, lottery_, lottery_, webRoot_);
      } catch (const std::exception& e) {
        qCWarning(lcApp) << "opening a result page failed:" << e.what();
      }
      return true;
    }
  }
  return TfraKjBase::eventFilter(watched, event);
}

}  // namespace ui
