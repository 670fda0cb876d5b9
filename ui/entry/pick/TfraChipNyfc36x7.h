// The frame of the 36-number lottery (20703). First page: the 36 numbers with
// the plays 36选7 (no PlayCode) and 好彩1/2/3; second page: the 好彩1 extra
// plays on the special number's zodiac sign (twelve signs), season and
// direction (four each), only the chosen play's panel shown. Each page shows
// the hit and omission charts of recent draws: the 36 numbers on the first,
// the special number's sign, season or direction on the second.
#pragma once

#include <vector>

#include "ui/entry/TfraChipBase.h"

class QLabel;
class QRadioButton;
class QTabWidget;

namespace ui {

class TNumButton;
class TNumGrid;
class TStatTabs;

class TfraChipNyfc36x7 : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraChipNyfc36x7(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  int SetBetText(const QString& text) override;
  QString GetBetText() override;
  // The chosen play's PlayCode; "" for 36选7.
  QString GetImportPrefix() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override;
  QString RandomBets(int64_t seed) override;
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

  bool OnExtraPage() const;
  void ShowPage(int page);  // 0 main numbers, 1 好彩1 extra plays
  // The play of the shown page: 0 … 3 on the main page, 0 … 2 on the extra one.
  int Play() const;
  void ChoosePlay(int play);

 private:
  // The extra page's panel of one attribute (sign, season or direction).
  struct TExtraPanel {
    QWidget* panel = nullptr;
    std::vector<TNumButton*> buttons;
    TStatTabs* stats = nullptr;
  };

  QWidget* BuildMainPage();
  QWidget* BuildExtraPage();
  QWidget* BuildZodiacPanel(QWidget* parent);
  QWidget* BuildQuarterPanel(int which, QWidget* parent);
  void PlayChanged();
  // One button of a play's panel drawn from the clock-seeded generator (the
  // sign panel's "机选": play 0).
  void RandomPanelPick(int play);
  void CodeInput();

  QTabWidget* pgcNyfc_ = nullptr;
  TNumGrid* grid_ = nullptr;
  TStatTabs* stats_ = nullptr;
  QLabel* lblHint_ = nullptr;
  QLabel* lblHintExtra_ = nullptr;
  std::vector<QRadioButton*> mainPlays_;
  std::vector<QRadioButton*> extraPlays_;
  TExtraPanel extra_[3];  // 生肖, 季节, 方位
};

}  // namespace ui
