// The program itself starts on the offscreen platform and closes cleanly when
// the system asks it to end.
#include <QProcess>
#include <QtTest>
#include <csignal>

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAndClosesCleanly() {
    QProcess program;
    program.start(CORVANE_PROGRAM, {});
    QVERIFY(program.waitForStarted(10000));
    QTest::qWait(1500);
    QCOMPARE(program.state(), QProcess::Running);  // the title screen waits for the user
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
