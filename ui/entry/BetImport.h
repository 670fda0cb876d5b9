// A bet file read into bet-list entries off the user-interface thread, with a
// progress dialog whose cancel button stops the reading. The entries are
// handed to the user-interface thread once, at the end; a cancelled or
// abandoned import hands over nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "engine/BetList.h"
#include "engine/TLotInfoSet.h"
class QThread;
class QWidget;

namespace ui {

class TBetImport : public QObject {
  Q_OBJECT
 public:
  // done gets the entries read (empty when the file gave none) unless the
  // import was cancelled; error gets the text of a reader that failed.
  using TDone = std::function<void(TArrChip&& chips)>;
  using TError = std::function<void(const QString& text)>;

  // The dialog is modal to the window of `parent`, which keeps repainting.
  TBetImport(TLotInfoSet info, QString fileName, int filterIndex, QString prefix, QWidget* parent);
  // Cancels a running import and waits for its thread, which stops at the
  // next line.
  ~TBetImport() override;

  void Start(TDone done, TError error);
  // Stops the reading; nothing is handed over afterwards.
  void Cancel();
  bool Running() const;
  bool Cancelled() const;
  QProgressDialog* Dialog() const { return dialog_; }

 signals:
  // The import is over (done, cancelled or failed); the object may be deleted.
  void ended();

 private:
  struct TShared;
  void Finish();
  void ShowProgress();

  TLotInfoSet info_;
  QString fileName_;
  int filterIndex_;
  QString prefix_;
  std::shared_ptr<TShared> shared_;
  QThread* thread_ = nullptr;
  QPointer<QProgressDialog> dialog_;
  QTimer progressTimer_;
  TDone done_;
  TError error_;
};

}  // namespace ui
