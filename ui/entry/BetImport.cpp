#include "ui/entry/BetImport.h"

#include <QFile>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <exception>

#include "betfiles/ImportBetFile.h"

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kSteps = 1000;
}  // namespace

// What the reading thread and the user-interface thread share. The entries
// and the error are written by the thread before it ends and read by the
// user-interface thread after it has ended.
struct TBetImport::TShared {
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> total{0};
  TArrChip chips;
  std::string error;
  bool failed = false;
};

TBetImport::TBetImport(TLotInfoSet info, QString fileName, int filterIndex, QString prefix,
                       QWidget* parent)
    : QObject(parent),
      info_(std::move(info)),
      fileName_(std::move(fileName)),
      filterIndex_(filterIndex),
      prefix_(std::move(prefix)),
      shared_(std::make_shared<TShared>()) {
  dialog_ = new QProgressDialog(U("正在导入投注结果，请稍候……"), U("取消"), 0, kSteps,
                                parent ? parent->window() : nullptr);
  dialog_->setObjectName("dlgImport");
  dialog_->setWindowTitle(U("导入投注结果"));
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(0);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  connect(dialog_, &QProgressDialog::canceled, this, &TBetImport::Cancel);
  progressTimer_.setInterval(50);
  connect(&progressTimer_, &QTimer::timeout, this, &TBetImport::ShowProgress);
}

TBetImport::~TBetImport() {
  shared_->cancel = true;
  if (thread_) {
    thread_->wait();
    delete thread_;
  }
  delete dialog_;
}

void TBetImport::Start(TDone done, TError error) {
  done_ = std::move(done);
  error_ = std::move(error);
  // The thread works on copies and the shared state only: it never touches
  // this object, which may be gone by the time it ends.
  std::shared_ptr<TShared> shared = shared_;
  const std::string file = QFile::encodeName(fileName_).toStdString();
  thread_ = QThread::create(
      [shared, info = info_, file, filter = filterIndex_, prefix = prefix_.toStdString()] {
        betfiles::TImportControl control;
        control.cancel = &shared->cancel;
        control.progress = [&shared](uint64_t done, uint64_t total) {
          shared->done.store(done, std::memory_order_relaxed);
          shared->total.store(total, std::memory_order_relaxed);
        };
        try {
          shared->chips = betfiles::ImportBetFile(info, file, filter, prefix, control);
        } catch (const std::exception& e) {
          shared->failed = true;
          shared->error = e.what();
          shared->chips.clear();
        } catch (...) {
          shared->failed = true;
          shared->chips.clear();
        }
      });
  thread_->setObjectName("betImport");
  connect(thread_, &QThread::finished, this, &TBetImport::Finish);
  dialog_->setValue(0);
  dialog_->show();
  progressTimer_.start();
  thread_->start(QThread::LowPriority);
}

void TBetImport::Cancel() {
  shared_->cancel = true;
  if (dialog_) dialog_->hide();
}

bool TBetImport::Running() const { return thread_ && !thread_->isFinished(); }

bool TBetImport::Cancelled() const { return shared_->cancel.load(); }

void TBetImport::ShowProgress() {
  const uint64_t total = shared_->total.load(std::memory_order_relaxed);
  const uint64_t done = shared_->done.load(std::memory_order_relaxed);
  if (dialog_ && total > 0)
    dialog_->setValue(int(std::min<uint64_t>(done, total) * kSteps / total));
}

void TBetImport::Finish() {
  progressTimer_.stop();
  if (dialog_) dialog_->hide();
  // A cancel that came after the last line still wins: the customer was told
  // nothing would be added.
  if (!shared_->cancel.load()) {
    if (shared_->failed) {
      if (error_) error_(QString::fromStdString(shared_->error));
    } else if (done_) {
      done_(std::move(shared_->chips));
    }
  }
  shared_->chips = TArrChip();
  emit ended();
}

}  // namespace ui
