// The program itself starts on the offscreen platform and closes cleanly when
// the system asks it to end.
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "gui/offscreen_test_main.h"

namespace {

// Whether the process has a handler of its own for `signal`: the caught-signal
// mask of its status in /proc.
bool Catches(qint64 pid, int signal) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("SigCgt:"))
      return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAndClosesCleanly() {
    QProcess program;
    program.start(CORVANE_PROGRAM, {});
    QVERIFY(program.waitForStarted(10000));
    // Once the program handles the request to end, the title screen waits for
    // the user.
    QTRY_VERIFY_WITH_TIMEOUT(Catches(program.processId(), SIGTERM), 120000);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

CORVANE_OFFSCREEN_TEST_MAIN(ProgramTest)
#include "program_test.moc"
