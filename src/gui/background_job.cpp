/*
 * Runs one piece of work per start on its own QThread, sharing the stop flag with the work by
 * reference. ended, on the thread's finished signal, joins and deletes the thread before emitting
 * finished. The destructor does the same for a job still running.
 */
#include "gui/background_job.h"

#include <QThread>

#include "common/exception_text.h"
#include "gui/qt_text.h"

namespace corvane {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
  if (!thread_) return;
  stop_ = true;
  // A QThread must not be destroyed while it runs, so the destructor waits for the work to return
  // after seeing the stop flag.
  thread_->wait();
  delete thread_;
}

void BackgroundJob::start(std::function<void(const std::atomic<bool>& stop)> work) {
  stop_ = false;
  failure_.clear();
  thread_ = QThread::create([this, work = std::move(work)] {
    try {
      work(stop_);
    } catch (...) {
      const QString failure = Q(CurrentExceptionText());
      // The text goes through post, not a direct write, so failure_ is only touched on this
      // object's thread, ahead of finished.
      post([this, failure] { failure_ = failure; });
    }
  });
  connect(thread_, &QThread::finished, this, &BackgroundJob::ended);
  thread_->start();
}

void BackgroundJob::post(std::function<void()> report) {
  QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
}

void BackgroundJob::ended() {
  // The finished signal can come just before run() fully returns, so it waits before deleting.
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  emit finished();
}

}  // namespace corvane
