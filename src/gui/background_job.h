#pragma once

// Long work for a status window: run on a thread of its own, with a stop flag
// the work polls, its reports (progress, rows) handed to the window's thread
// in order, and a guard that turns any exception (out of memory, above all)
// into a message instead of ending the program. Destroying the job, as when
// its window closes, stops the work and waits for it.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QThread;

namespace corvane {

class BackgroundJob : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundJob(QObject* parent = nullptr);
  ~BackgroundJob() override;

  // Starts the work; `finished` follows when it has returned or thrown. The
  // stop flag is clear at the start.
  void start(std::function<void(const std::atomic<bool>& stop)> work);
  // Asks the work to stop at its next look at the flag.
  void requestStop() { stop_ = true; }
  bool stopRequested() const { return stop_; }
  bool running() const { return thread_ != nullptr; }
  // Why the last work ended by an exception; empty when it returned.
  const QString& failure() const { return failure_; }

  // From the work's thread: runs `report` on the thread of this object (the
  // window's), after every report posted before it.
  void post(std::function<void()> report);

 signals:
  // On the window's thread, after every report the work posted.
  void finished();

 private:
  void ended();

  std::atomic<bool> stop_{false};
  QString failure_;
  QThread* thread_ = nullptr;
};

}  // namespace corvane
