// The multiple calculator (倍投计算): plans rising multiples over a series of
// issues so that each issue, if it wins, returns at least the target yield on
// everything spent so far. Free-standing beside the main window, or modal from
// the chase dialog, which takes the planned multiples back.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ChasePlan.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace purchase {

class TfrmMultiCalc : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMultiCalc(QWidget* parent = nullptr);

  // The free-standing window: one of it, named "frmMultiCalc"; prize1 below 1
  // takes the lottery's default prizes. Shown without blocking, brought forward.
  static void ShowMultiCalc(int prize1, int prize2, int lottery, int prize3);
  // The chase's question, modal: true with the planned multiples joined by ","
  // and the first level's prize when the customer confirms the plan.
  static bool PlanChase(QWidget* parent, int issues, int64_t bets, int64_t multiple, int64_t prize,
                        QString* plan, int64_t* newPrize);
  // Tests: instead of running modally, PlanChase hands the ready window to the
  // hook, which may press its buttons; nullptr restores the modal run.
  using TModalHook = std::function<void(TfrmMultiCalc&)>;
  static void SetModalHook(TModalHook hook);

  // The level captions and the three prizes.
  void SetLevels(int lottery, int prize1, int prize2, int prize3);
  // The chase use: issue count fixed, level 1 only, "确 定" shown.
  void SetChaseMode(int issues, int64_t bets, int64_t multiple, int64_t prize);

  // "计 算": false (nothing planned) when an input is not a number.
  bool btnExecClick();
  // "保 存": the save dialog, then the grid as text.
  void btnExportClick();
  // "确 定" of the chase use.
  void btnReturnClick();

  // The plan text: the "投入倍数" cells of the issue rows joined by ",".
  QString PlanText() const;
  int64_t FirstPrize() const;
  // The grid's rows, the header first, as shown.
  std::vector<QStringList> GridRows() const;
  // The text export: each cell padded with spaces to 13 GBK bytes (longer
  // cells are kept whole), the line trimmed, lines ended by CR LF; GBK bytes.
  static std::string GridText(const std::vector<QStringList>& rows);
  // The workbook and document export: cells separated by tabs; GBK bytes.
  static std::string GridTabText(const std::vector<QStringList>& rows);
  // The grid cells of one planned row.
  static QStringList RowCells(const TMultiCalcRow& row);

 private:
  void BuildLayout();
  void LevelChanged();
  void YieldModeChanged();
  void ShowPlan(const TMultiCalcPlan& plan);

  QComboBox* cbxIssue_;
  QWidget* pnlChipType_;
  QRadioButton* radLevel_[3];
  QGroupBox* pnlLevel_[3];
  QSpinBox* edtCount_[3];
  QSpinBox* edtMul_[3];
  QSpinBox* edtBonus_[3];
  QRadioButton* radAllGet_;
  QRadioButton* radHalfGet_;
  QWidget* pnlAllGet_;
  QWidget* pnlHalf_;
  QComboBox* cbxAllGet_;
  QLineEdit* edtTopIssue_;
  QComboBox* cbxOneHalf_;
  QComboBox* cbxTwoHalf_;
  QTableWidget* SG_;
  QPushButton* btnExec_;
  QPushButton* btnExport_;
  QLabel* lblChipTrace_;
  QLineEdit* edtChipTrace_;
  QPushButton* btnReturn_;
  bool chaseMode_ = false;
};

}  // namespace purchase
