/*
 * Runs the program's start-up and shut-down in one process, with scripted dialogs and a lambda in
 * place of the message loop. A test fills in StartupOptions and calls RunProgram; the lambda looks
 * at the global forms while they exist, and the checks after the call look at the exit code, the
 * dialogs and the settings file. Since the globals are null again once RunProgram returns,
 * anything a test wants to know about a live form has to be collected inside the lambda. The last
 * test calls SaveSettingsAtExit directly, without a run.
 */
#include "AppTestSupport.h"

#include "app/Splash.h"
#include "app/Startup.h"
#include "platform/ApplicationTitle.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "settings/InitApp.h"
#include "settings/OptionDlg.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Start-up with scripted dialogs and the registry and graphic.ini in a
// temporary folder.
struct StartupFixture {
  StartupFixture()
  {
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    // The hooks are shared by the whole process, so those left by an earlier test are dropped
    // before start-up.
    frameHooks() = FrameHooks();
    options.arguments = QStringList{QStringLiteral("velkator")};
    options.iniPath = dir.file(QStringLiteral("graphic.ini"));
  }
  // The body runs before the members are destroyed, so the registry file is switched while the
  // temporary folder still exists.
  ~StartupFixture() { Registry::setFileForTesting(QString()); }

  testsupport::TempDir dir;
  ScriptedUi ui;
  StartupOptions options;
};

}  // namespace

TEST(Startup, CreatesEverythingInOrderRunsTheLoopAndWritesTheSettingsAtExit)
{
  StartupFixture s;
  QStringList seen;
  s.options.messageLoop = [&] {
    // The values are kept for comparison after the run; -1 would mark a missing splash, which no
    // real bar position here could be mistaken for.
    seen << QString::number(SplashForm ? SplashForm->ProgressBar->value() : -1)
         << QString::number(SplashForm ? SplashForm->ProgressBar->maximum() : -1)
         << Ui::applicationTitle() << ApplicationHelpFile();
    EXPECT_NE(MainForm, nullptr);
    EXPECT_NE(InitModule, nullptr);
    EXPECT_NE(OptionDlg, nullptr);
    EXPECT_TRUE(MainForm->isVisible());
    return 0;
  };
  EXPECT_EQ(RunProgram(s.options), 0);
  // Value and maximum are both 60, so the progress bar is exactly full when the loop starts.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("60"), QStringLiteral("60"),
                               QStringLiteral("Графический редактор электроавтоматики"),
                               QStringLiteral("VlkHelp.chm")}));
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_EQ(InitModule, nullptr);
  EXPECT_EQ(OptionDlg, nullptr);
  EXPECT_EQ(SplashForm, nullptr);
  const IniFile ini(s.options.iniPath);
  // The lists are compared in order, so the sequence of the sections in the file matters too.
  EXPECT_EQ(ini.readSections(),
            (QStringList{QStringLiteral("Params"), QStringLiteral("Files"), QStringLiteral("Element")}));
  // The fallback is 0, so a 10 can only come from the file, which did not exist before the run.
  EXPECT_EQ(ini.readInteger(QStringLiteral("Params"), QStringLiteral("Сетка"), 0), 10);
  EXPECT_TRUE(s.ui.messages.empty());
}

TEST(Startup, TheFrameFreesTheSplashWhenFirstShown)
{
  StartupFixture s;
  testsupport::writeFile(s.dir.file(QStringLiteral("readme.txt")), Cp1251::encode(QStringLiteral("Версия 3")));
  const QString previous = QDir::currentPath();
  // The readme was written to the temporary folder, which has to be current before start-up for
  // the splash to show its text.
  QDir::setCurrent(s.dir.path());
  QString readme;
  bool splashGone = false;
  s.options.messageLoop = [&] {
    // Read before any events are processed, because the splash may be gone afterwards.
    readme = SplashForm->ScrollText->toPlainText();
    // The check is queued rather than made at once, so it runs inside the event processing below,
    // when the frame's first showing has had its turn.
    QTimer::singleShot(0, [&] { splashGone = SplashForm == nullptr; });
    QApplication::processEvents();
    QApplication::processEvents();
    return 0;
  };
  EXPECT_EQ(RunProgram(s.options), 0);
  QDir::setCurrent(previous);
  EXPECT_EQ(readme, QStringLiteral("Версия 3"));
  EXPECT_TRUE(splashGone);
}

TEST(Startup, FormsAreDestroyedInReverseBeforeTheSettingsAndTheFrame)
{
  StartupFixture s;
  // Static, so that the creating lambda can use it without a capture; it would outlive a repeated
  // run, hence the clear.
  static QStringList events;
  events.clear();
  auto make = [](const char* name) {
    return LongLivedForm{name, [](TMainForm& main) -> QObject* {
                           auto* form = new QObject(&main);
                           // The tag is the number of events so far: the first form finds an empty
                           // list and gets 0, the second finds one entry and gets 1.
                           const QString tag = QString::number(events.size());
                           events << QStringLiteral("create ") + tag;
                           // The signal fires during destruction, so the handler records whether
                           // the settings and the frame were still there at that moment. The tag
                           // is captured by value because the local is gone by then.
                           QObject::connect(form, &QObject::destroyed, [tag] {
                             events << QStringLiteral("destroy %1 settings=%2 frame=%3")
                                           .arg(tag)
                                           .arg(InitModule != nullptr)
                                           .arg(MainForm != nullptr);
                           });
                           return form;
                         }};
  };
  s.options.forms = std::vector<LongLivedForm>{make("TFirst"), make("TSecond")};
  s.options.showSplash = false;
  s.options.messageLoop = [] { return 0; };
  EXPECT_EQ(RunProgram(s.options), 0);
  EXPECT_EQ(events, (QStringList{QStringLiteral("create 0"), QStringLiteral("create 1"),
                                 QStringLiteral("destroy 1 settings=1 frame=1"),
                                 QStringLiteral("destroy 0 settings=1 frame=1")}));
}

TEST(Startup, AFailureBeforeTheLoopIsShownAndEndsWithAnErrorCode)
{
  StartupFixture s;
  bool looped = false;
  s.options.forms = std::vector<LongLivedForm>{
      {"TBroken", [](TMainForm&) -> QObject* { throw std::runtime_error("Недостаточно памяти"); }}};
  s.options.messageLoop = [&] {
    looped = true;
    return 0;
  };
  EXPECT_NE(RunProgram(s.options), 0);
  EXPECT_FALSE(looped);
  // One dialog only: a fixed heading, a line break, then the text of the exception.
  EXPECT_EQ(s.ui.texts(), QStringList{QStringLiteral("Ошибка в программе!\nНедостаточно памяти")});
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_EQ(SplashForm, nullptr);
}

TEST(Startup, SettingsThatCannotBeWrittenAreReported)
{
  StartupFixture s;
  // A folder in the place of the file: no user, not even root, can write it.
  ASSERT_TRUE(QDir().mkpath(s.options.iniPath));
  s.options.showSplash = false;
  s.options.messageLoop = [] { return 0; };
  // The loop itself returned 0, so the 1 comes from the failed save.
  EXPECT_EQ(RunProgram(s.options), 1);
  ASSERT_EQ(s.ui.messages.size(), 1u);
  EXPECT_TRUE(s.ui.messages[0].text.startsWith(QStringLiteral("Не удалось сохранить настройки в файл ") +
                                                s.options.iniPath));
  EXPECT_EQ(s.ui.messages[0].type, Ui::MsgType::Error);
  // The failed save must leave what stands at the path as it was.
  EXPECT_TRUE(QFileInfo(s.options.iniPath).isDir());
}

TEST(Startup, SaveSettingsAtExitWritesTheFileOnce)
{
  StartupFixture s;
  TInitModule settings(nullptr, s.options.iniPath);
  settings.InitModuleCreate();
  // Set after InitModuleCreate, so that nothing this call loads or sets can replace it. 25 differs
  // from both the usual 10 and the fallback 0 used in reading back.
  settings.GridStep = 25;
  EXPECT_TRUE(SaveSettingsAtExit(settings));
  EXPECT_EQ(IniFile(s.options.iniPath).readInteger(QStringLiteral("Params"), QStringLiteral("Сетка"), 0), 25);
  EXPECT_TRUE(s.ui.messages.empty());
}
