#include "platform/DynLib.h"
#include "platform/ProcessRunner.h"
#include "platform/ScriptedUi.h"
#include "platform/Shell.h"
#include "platform/ApplicationTitle.h"
#include "support/RealDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

TEST(ScriptedUi, AnswersFromItsQueueAndRecordsTexts)
{
  // While this object exists, the static Ui calls are answered by it and no window opens.
  ScriptedUi ui;
  ui.answers.push_back(Ui::mrNo);
  EXPECT_EQ(Ui::messageDlg(QStringLiteral("Удалить?"), Ui::MsgType::Confirmation, Ui::Yes | Ui::No), Ui::mrNo);
  // The queue held one answer, used up by the first question. With the queue empty a Yes/No
  // question is answered Yes.
  EXPECT_EQ(Ui::messageDlg(QStringLiteral("Ещё?"), Ui::MsgType::Confirmation, Ui::Yes | Ui::No), Ui::mrYes);
  Ui::showMessage(QStringLiteral("Готово"));
  EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Удалить?"), QStringLiteral("Ещё?"), QStringLiteral("Готово")}));
  EXPECT_TRUE(ui.messages.back().plain);

  QDialog dialog;
  // A dialog with no scripted step is rejected. A queued step gets the dialog itself and decides
  // its result, here by accepting it.
  EXPECT_EQ(Ui::execDialog(dialog), QDialog::Rejected);
  ui.dialogs.push_back([](QDialog& d) { d.accept(); });
  EXPECT_EQ(Ui::execDialog(dialog), QDialog::Accepted);
}

TEST(ProcessRunner, ReportsExitCodeOutputAndTimeLimit)
{
  const auto ok = ProcessRunner::run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")});
  EXPECT_TRUE(ok.started);
  // A program that ran and ended with a nonzero code counts as started but not as succeeded.
  EXPECT_EQ(ok.exitCode, 3);
  EXPECT_EQ(ok.output.trimmed(), QByteArray("hi"));
  EXPECT_FALSE(ok.succeeded());

  // Arguments are passed as they are, never through a shell.
  const auto literal = ProcessRunner::run(QStringLiteral("echo"), {QStringLiteral("$HOME; ls")});
  EXPECT_EQ(literal.output.trimmed(), QByteArray("$HOME; ls"));

  // The limit of 200 ms ends the run long before the ten seconds of sleep.
  const auto slow = ProcessRunner::run(QStringLiteral("sleep"), {QStringLiteral("10")}, {}, 200);
  EXPECT_TRUE(slow.timedOut);

  const auto missing = ProcessRunner::run(QStringLiteral("/no/such/program"), {});
  EXPECT_FALSE(missing.started);
}

TEST(DynLib, LocatesAModuleWhateverTheLetterCase)
{
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("libtranslate.so")), "not a library"));
  // The Windows name is matched to the Linux one: "lib" in front, ".so" for ".dll", letter case
  // ignored. The name must match whole, so StmTranslate.dll does not find the same file.
  EXPECT_EQ(DynLib::locate(dir.path(), QStringLiteral("Translate.dll")), dir.file(QStringLiteral("libtranslate.so")));
  EXPECT_EQ(DynLib::locate(dir.path(), QStringLiteral("StmTranslate.dll")), QString());
  DynLib lib;
  EXPECT_FALSE(lib.load(dir.path(), QStringLiteral("TRANSLATE.DLL")));  // present but not loadable
  EXPECT_FALSE(lib.errorString().isEmpty());
}

// The desktop's launcher stands in as a script on PATH: it records what it
// was given and ends as xdg-open does with or without a program for the file.
TEST(Shell, ReportsALauncherThatFoundNoProgram)
{
  testsupport::TempDir dir;
  const QString bin = dir.file(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  const QString seen = dir.file(QStringLiteral("seen.txt"));
  // Kept so that PATH can be put back after each call, ahead of the checks.
  const QByteArray oldPath = qgetenv("PATH");
  const struct {
    int exitCode;
    bool opened;
  } cases[] = {{0, true}, {3, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exitCode);
    QFile script(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script writes its first argument to the file without a line end, so the content can be
    // compared exactly with the path. The "%s" for printf is untouched by arg(), which replaces
    // only numbered places.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(seen).arg(c.exitCode).toUtf8());
    // Closed before it is run: this flushes the text, and Linux refuses to execute a file still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script's folder goes first, so it hides an xdg-open installed on the machine.
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    const QString log = dir.file(QStringLiteral("журнал ошибок.log"));
    const bool opened = Shell::openFile(log);
    qputenv("PATH", oldPath);
    EXPECT_EQ(opened, c.opened);
    QFile given(seen);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    // The path has a blank and Cyrillic letters and must arrive as one unchanged argument.
    EXPECT_EQ(QString::fromUtf8(given.readAll()), log);
  }
}

TEST(Shell, RecorderSeesEveryRequest)
{
  QStringList seen;
  Shell::setRecorder([&](Shell::Verb, const QString& target) {
    seen << target;
    return true;
  });
  EXPECT_TRUE(Shell::openFile(QStringLiteral("/tmp/err.log")));
  EXPECT_TRUE(Shell::openUrl(QStringLiteral("mailto:x@y")));
  // The recorder refers to the local list, so it must be removed before the list goes out of
  // scope.
  Shell::setRecorder({});
  EXPECT_EQ(seen, (QStringList{QStringLiteral("/tmp/err.log"), QStringLiteral("mailto:x@y")}));
}

TEST(Shell, SaysWhenNothingOpenedTheTarget)
{
  ScriptedUi ui;
  const struct {
    bool (*call)(const QString&);
    const char* target;
    const char* said;
  } cases[] = {
      {&Shell::openFileOrSay, "/tmp/справка.chm", "Не удалось открыть файл /tmp/справка.chm программой просмотра системы."},
      {&Shell::showInFolderOrSay, "/tmp/p/p.qvp", "Не удалось открыть папку файла /tmp/p/p.qvp."},
      {&Shell::openUrlOrSay, "mailto:x@y", "Не удалось открыть адрес mailto:x@y программой системы."},
  };
  // With a recorder that reports success the calls must stay silent; with one that reports failure
  // each says exactly one text. The result is passed on in both cases.
  for (const bool opens : {true, false}) {
    Shell::setRecorder([opens](Shell::Verb, const QString&) { return opens; });
    for (const auto& c : cases) {
      SCOPED_TRACE(c.target);
      ui.messages.clear();
      EXPECT_EQ(c.call(QString::fromUtf8(c.target)), opens);
      EXPECT_EQ(ui.texts(), opens ? QStringList() : QStringList{QString::fromUtf8(c.said)});
    }
  }
  Shell::setRecorder({});
}

TEST(WidgetUi, ShowsMessagesAsPlainText)
{
  // Texts from outside (a server's reply, a file name) may look like markup;
  // the box shows them letter for letter.
  const QString text = QStringLiteral("<b>530</b> Login <i>incorrect</i>.");
  for (int plainNotice = 0; plainNotice < 2; ++plainNotice) {
    SCOPED_TRACE(plainNotice);
    // Starts as a value that fails the check below, in case no box is found.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // Set before the call because the call blocks until its box is closed. The timer fires inside
    // the box's own event loop, reads the box and closes it; without done() the test would hang.
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
          format = box->textFormat();
          shown = box->text();
          box->done(QMessageBox::Yes);
        }
      }
    });
    if (plainNotice)
      Ui::showMessage(text);
    else
      (void)Ui::messageDlg(text, Ui::MsgType::Error, Ui::Yes);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
  }
}

// Every modal window of the seam, message boxes and dialogs whatever their
// layout, is wide enough for its title while it is up, and no other window
// of the program stays on top of it; afterwards a dialog's layout sizes it
// again, a fixed dialog is as fixed as before, and the window that stays on
// top does so again.
TEST(WidgetUi, ModalWindowsAreWideEnoughForTheirTitlesAndAboveTheOthers)
{
  const testsupport::RealDialogs real;
  const QString application = QStringLiteral("Графический редактор электроавтоматики");
  Ui::setApplicationTitle(application);
  QDialog progress(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  progress.setWindowTitle(QStringLiteral("Сохранение проекта"));
  // Shown before the modal windows, so that there is a window to compete with them. Showing it
  // also creates the native window behind windowHandle(), which the checks use.
  progress.show();

  QDialog laidOut;  // a line and a button, long-lived
  laidOut.setWindowTitle(QStringLiteral("Настройка машины состояний"));
  auto* lines = new QVBoxLayout(&laidOut);
  lines->addWidget(new QLineEdit(&laidOut));
  QDialog fixedByLayout;
  fixedByLayout.setWindowTitle(QStringLiteral("Выберите сигнал и введите формулу"));
  auto* fixedLines = new QVBoxLayout(&fixedByLayout);
  fixedLines->setSizeConstraint(QLayout::SetFixedSize);
  fixedLines->addWidget(new QLineEdit(&fixedByLayout));
  QDialog fixed;  // no layout
  fixed.setWindowTitle(QStringLiteral("Название состояния"));
  // Set to 120 pixels, narrower than its title, so the dialog has to be widened despite its fixed
  // size.
  fixed.setFixedSize(120, 60);

  struct Case {
    const char* what;
    QString title;
    std::function<void()> run;
  };
  // The long-lived dialog runs twice: what the first run did to its width must not keep the second
  // from fitting the title.
  const Case cases[] = {
      {"message", application, [] { Ui::messageDlg(QStringLiteral("Да?"), Ui::MsgType::Confirmation, Ui::Yes | Ui::No); }},
      {"notice", application, [] { Ui::showMessage(QStringLiteral("Готово.")); }},
      {"laid out", laidOut.windowTitle(), [&] { Ui::execDialog(laidOut); }},
      {"laid out again", laidOut.windowTitle(), [&] { Ui::execDialog(laidOut); }},
      {"fixed by its layout", fixedByLayout.windowTitle(), [&] { Ui::execDialog(fixedByLayout); }},
      {"fixed", fixed.windowTitle(), [&] { Ui::execDialog(fixed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting values fail the checks below, so a callback that did not run cannot go
    // unnoticed.
    QString title;
    int width = 0;
    int minimumWidth = 0;
    bool progressOnTop = true;
    {
      // Takes the measures while the modal window is up, since its width and the other window's
      // flags are restored afterwards.
      testsupport::EscapeEveryModal escape([&](QWidget& modal) {
        title = modal.windowTitle();
        width = modal.width();
        minimumWidth = modal.minimumWidth();
        // The widget and its native window each hold the flag, and one can change without the
        // other, so both are asked.
        progressOnTop = progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
                        progress.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(progress.isVisible());
      });
      c.run();
      ASSERT_EQ(escape.titles.size(), 1);
    }
    EXPECT_EQ(title, c.title);
    EXPECT_GE(width, testsupport::wholeTitleWidth(c.title));
    EXPECT_GE(minimumWidth, testsupport::wholeTitleWidth(c.title));
    EXPECT_FALSE(progressOnTop);
    EXPECT_TRUE(progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(progress.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  }
  // Makes the layout recompute now instead of at the next event, so the minimum size read below is
  // current.
  lines->activate();
  EXPECT_EQ(laidOut.minimumSize(), lines->totalMinimumSize());
  // Shows that the layout alone is narrower than the title: the width seen above came from the
  // widening, and it is gone again.
  EXPECT_LT(laidOut.minimumWidth(), testsupport::wholeTitleWidth(laidOut.windowTitle()));
  EXPECT_EQ(fixed.minimumSize(), QSize(120, 60));
  EXPECT_EQ(fixed.maximumSize(), QSize(120, 60));
  Ui::setApplicationTitle(QString());
}
