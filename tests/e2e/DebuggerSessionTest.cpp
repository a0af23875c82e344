// A debugging session as users run it: the sample project translated by
// Ctrl+F9 in the frame, its signals handed to the debugger from a scheme
// window, the debugger opened from the menu, an input ticked, a step; then a
// second translation that the open debugger has to load afresh.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "debugger/DebugWatchList.h"
#include "debugger/QVAC.h"
#include "debugger/fmDebug.h"
#include "model/Entity.h"
#include "platform/ClampSpinBox.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

QStringList texts(const QListWidget* list)
{
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    out << list->item(i)->text();
  return out;
}

bool checked(const QListWidget* list, const QString& text)
{
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

class DebuggerSession : public testsupport::ProgramFixture
{
protected:
  // Ctrl+F9 in the frame; the translation ends with its success notice.
  // Its progress windows take the activation while they are up; the user
  // clicks back into the frame afterwards.
  void translate()
  {
    activate(&frame());
    ui.messages.clear();
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
        << ui.texts().join(u'\n').toStdString();
    activate(&frame());
  }

  // "Отладчик-check" from the frame's menu; the debugger comes up active.
  TfmDebug* openDebugger()
  {
    activate(&frame());
    choose(frame().DebugCheck1);
    EXPECT_NE(fmDebug, nullptr);
    if (!fmDebug)
      return nullptr;
    // Not QTest's wait for an active window: Qt counts the debugger active
    // while the frame it stands over is.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == fmDebug; }, testsupport::dialogPatienceMs()));
    settle();
    return fmDebug;
  }

  static void activate(QWidget* window)
  {
    EXPECT_TRUE(testsupport::activateAsUser(window));
    settle();
  }

  // Makes the item current by a click on its text, then Space ticks or
  // unticks its box.
  void toggle(QListWidget* list, const QString& name)
  {
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name.toStdString();
    const QRect rect = list->visualItemRect(item);
    click(list->viewport(), QPoint(rect.right() - 4, rect.center().y()));
    ASSERT_EQ(list->currentItem(), item);
    press(Qt::Key_Space);
  }

  // Selects every pin of the scheme window by frames drawn around its whole
  // drawing, inside the part the window shows, and hands their signals to
  // the debugger by its key.
  void watchPinsOf(const QString& scheme)
  {
    TMDIChild* child = openSchemeFromManager(scheme);
    ASSERT_NE(child, nullptr);
    ASSERT_NO_FATAL_FAILURE(selectTheDrawing(child));
    QStringList missed;
    for (Entitys::TEntity* e : child->Scheme->EntityList())
      if (e->IsDriverPin() && !e->Selected)
        missed << static_cast<Entitys::TElement*>(e)->Name;
    ASSERT_TRUE(missed.isEmpty()) << "the frames missed " << missed.join(u' ').toStdString();
    ASSERT_FALSE(child->Scheme->Selection.isEmpty());
    keepTheOfferedDirections(child);
    press(Qt::Key_D);
    EXPECT_TRUE(ui.dialogs.empty());
  }

  QString dataFile() const { return projectFile(QStringLiteral("Debuqvca.dat")); }

  // Steps once with X1 ticked and once with it unticked; Y0 follows.
  void stepThroughOr(TfmDebug* debug)
  {
    ASSERT_FALSE(checked(debug->in_signal, QStringLiteral("X1")));
    toggle(debug->in_signal, QStringLiteral("X1"));
    click(debug->btStep, debug->btStep->rect().center());
    EXPECT_TRUE(checked(debug->out_signal, QStringLiteral("Y0")));
    toggle(debug->in_signal, QStringLiteral("X1"));
    click(debug->btStep, debug->btStep->rect().center());
    EXPECT_FALSE(checked(debug->out_signal, QStringLiteral("Y0")));
  }
};

}  // namespace

TEST_F(DebuggerSession, ForcedInputReachesTheOutputAndASecondTranslationReloadsTheDebugger)
{
  translate();
  watchPinsOf(QStringLiteral("Ввод.qvs"));
  const int watched = DebugWatchList::Program().Count();
  ASSERT_GT(watched, 0);

  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->IsLoadedFlag()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(QFileInfo(debug->RunTime().DataFileName), QFileInfo(dataFile()));
  const QStringList inputs = texts(debug->in_signal);
  const QStringList outputs = texts(debug->out_signal);
  ASSERT_TRUE(inputs.contains(QStringLiteral("X1"))) << inputs.join(u' ').toStdString();
  ASSERT_TRUE(outputs.contains(QStringLiteral("Y0"))) << outputs.join(u' ').toStdString();

  // Y0 = X1 in the input scheme.
  stepThroughOr(debug);
  EXPECT_EQ(debug->RunTime().CycleCount(), 2);

  // Back in the frame the debugger steps aside; the second translation
  // hands it the data file again, forced: a fresh run-time on the same name.
  translate();
  EXPECT_FALSE(debug->isVisible());
  EXPECT_TRUE(debug->IsLoadedFlag()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(QFileInfo(debug->RunTime().DataFileName), QFileInfo(dataFile()));
  EXPECT_EQ(debug->RunTime().CycleCount(), 0);

  ASSERT_EQ(openDebugger(), debug);
  EXPECT_EQ(texts(debug->in_signal), inputs);
  EXPECT_EQ(texts(debug->out_signal), outputs);
  EXPECT_EQ(DebugWatchList::Program().Count(), watched);
  stepThroughOr(debug);
  EXPECT_FALSE(
      ui.texts().contains(QStringLiteral(" Нет файла данных для отладки.\n Запустите трансляцию (Ctrl+F9). ")));
}

TEST_F(DebuggerSession, OpeningAnotherTranslatedProjectLoadsItsDataFile)
{
  translate();
  watchPinsOf(QStringLiteral("Ввод.qvs"));
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->IsLoadedFlag());
  const QStringList inputs = texts(debug->in_signal);
  const QStringList outputs = texts(debug->out_signal);

  // A second copy of the project, translated before: its debug data file
  // and its signal list are there.
  const QString other = dir.file(QStringLiteral("Второй проект"));
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(other));
  const QString otherData = QDir(other).filePath(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(QFile::copy(dataFile(), otherData));
  ASSERT_TRUE(
      QFile::copy(projectFile(QStringLiteral("Signal.txt")), QDir(other).filePath(QStringLiteral("Signal.txt"))));

  activate(&frame());
  ui.messages.clear();
  ui.fileNames = {QDir(other).filePath(QStringLiteral("sample.qvp"))};
  choose(frame().OpenProjectAction);
  activate(&frame());
  EXPECT_TRUE(debug->IsLoadedFlag()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(QFileInfo(debug->RunTime().DataFileName), QFileInfo(otherData));

  ASSERT_EQ(openDebugger(), debug);
  EXPECT_EQ(texts(debug->in_signal), inputs);
  EXPECT_EQ(texts(debug->out_signal), outputs);
  stepThroughOr(debug);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// The sample's state machine (inputs X6, X7; outputs Y8, Y9) runs in the
// debugger one state per step: Idle, then Run while X6 is on, then Done once
// X7 comes.
TEST_F(DebuggerSession, TheStateMachineElementStepsThroughItsStates)
{
  translate();
  watchPinsOf(QStringLiteral("Автомат.qvs"));
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->IsLoadedFlag()) << ui.texts().join(u'\n').toStdString();
  ASSERT_TRUE(texts(debug->in_signal).contains(QStringLiteral("X6")));
  ASSERT_TRUE(texts(debug->out_signal).contains(QStringLiteral("Y9")));
  auto step = [&] { click(debug->btStep, debug->btStep->rect().center()); };
  auto outputs = [&] {
    return QString::number(checked(debug->out_signal, QStringLiteral("Y8"))) +
           QString::number(checked(debug->out_signal, QStringLiteral("Y9")));
  };
  step();
  EXPECT_EQ(outputs(), QStringLiteral("00"));  // Idle
  toggle(debug->in_signal, QStringLiteral("X6"));
  step();
  EXPECT_EQ(outputs(), QStringLiteral("10"));  // Run
  step();
  EXPECT_EQ(outputs(), QStringLiteral("10"));
  toggle(debug->in_signal, QStringLiteral("X7"));
  step();
  EXPECT_EQ(outputs(), QStringLiteral("01"));  // Done
  toggle(debug->in_signal, QStringLiteral("X6"));
  toggle(debug->in_signal, QStringLiteral("X7"));
  step();
  EXPECT_EQ(outputs(), QStringLiteral("00"));  // Idle again
}

// A message shown before a reload belongs to the program loaded before:
// every load starts with an empty "Сообщения".
TEST_F(DebuggerSession, AReloadEmptiesTheMessagesOfTheProgramBefore)
{
  translate();
  watchPinsOf(QStringLiteral("Ввод.qvs"));
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->IsLoadedFlag());
  toggle(debug->in_signal, QStringLiteral("X1"));
  click(debug->btStep, debug->btStep->rect().center());
  const QString shown = debug->CommentOut->toPlainText();
  ASSERT_TRUE(shown.contains(QStringLiteral("( X1 )"))) << shown.toStdString();
  const QStringList messages = debug->MessageList();

  translate();  // hands the debugger the data file again, forced
  ASSERT_TRUE(debug->IsLoadedFlag());
  EXPECT_EQ(debug->CommentOut->toPlainText(), QString());
  EXPECT_EQ(debug->MessageList(), messages);
  ASSERT_EQ(openDebugger(), debug);
  EXPECT_EQ(debug->CommentOut->toPlainText(), QString());
}

// The run's timer reads "Таймер:" on every event while the user may still be
// typing into it: it goes by the typed number brought to its bound, and
// leaves the text as typed. A minus sign alone, typed over 5000 while the
// debugger runs, is the lower bound 50: the timers tick on every event.
TEST_F(DebuggerSession, TheRunningTimerGoesByTheNumberBeingTypedBroughtToItsBound)
{
  translate();
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  testsupport::typeInto(debug->TimeIncr, QStringLiteral("5000"));
  press(Qt::Key_Tab);
  click(debug->btRetry, debug->btRetry->rect().center());
  ASSERT_TRUE(debug->btHalt->isVisible()) << "the debugger does not run";
  EXPECT_EQ(debug->TickPeriod(), 100);

  testsupport::typeInto(debug->TimeIncr, QStringLiteral("-"));
  EXPECT_EQ(debug->TickPeriod(), 1);
  const auto ticks = [debug] { return debug->TimerTicks->text().section(u' ', 0, 0).toLongLong(); };
  const qint64 before = ticks();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= before + 3; }, testsupport::dialogPatienceMs()))
      << "ticks: " << before << " then " << ticks();
  EXPECT_TRUE(debug->TimeIncr->hasFocus());
  EXPECT_EQ(debug->TimeIncr->text(), QStringLiteral("-")) << "the timer rewrote the text being typed";
  click(debug->btHalt, debug->btHalt->rect().center());
  EXPECT_FALSE(debug->btHalt->isVisible());
  press(Qt::Key_Tab);
  EXPECT_EQ(debug->TimeIncr->text(), QStringLiteral("50"));
}

// A watch list naming many signals the data file lacks is refused with a
// message that names the first twenty and counts the rest.
TEST_F(DebuggerSession, AWatchListOfManyUnknownSignalsIsRefusedWithAShortMessage)
{
  translate();
  watchPinsOf(QStringLiteral("Ввод.qvs"));
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  const QStringList inputs = texts(debug->in_signal);
  constexpr int kUnknown = 5000;
  QByteArray bytes = "X1=0\r\n";
  QString expected = QStringLiteral("Не найдены сигналы в проекте:\n");
  for (int i = 0; i < kUnknown; ++i) {
    bytes += "NOPE" + QByteArray::number(i) + "=0\r\n";
    if (i < 20)
      expected += QStringLiteral("NOPE") + QString::number(i) + u'\n';
  }
  expected += QStringLiteral("… и ещё %1\n").arg(kUnknown - 20);
  const QString path = dir.file(QStringLiteral("много.dblist"));
  ASSERT_TRUE(testsupport::writeFile(path, bytes));
  ui.messages.clear();
  ui.fileNames.push_back(path);
  click(debug->ButtonLoadDbList, debug->ButtonLoadDbList->rect().center());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.lastText(), expected);
  EXPECT_EQ(texts(debug->in_signal), inputs);
}

// With "Работа со схемой" ticked the debugger runs the active scheme's own
// debug data, which only F8 makes. Data older than the scheme's file (the
// drawing changed and saved after its F8, the project translated) is named
// before the debugger runs it all the same; data as new as the file, or
// written in the same second, is not. A project translation that finds the
// drawing as it was leaves the scheme's file, and its time, as they were.
TEST_F(DebuggerSession, TheSchemesDebugDataOlderThanTheSchemeIsNamed)
{
  QCheckBox* box = frame().DebuCheck;
  click(box, box->rect().center());
  ASSERT_TRUE(box->isChecked());
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  ui.messages.clear();
  press(Qt::Key_F8);
  ASSERT_TRUE(ui.texts().contains(QStringLiteral("Трансляция схемы Логика прошла успешно.")))
      << ui.texts().join(u'\n').toStdString();
  const QString data = projectFile(QStringLiteral("DebuЛогикаqvca.dat"));
  const QString scheme = child->Scheme->GetFileName();
  ASSERT_TRUE(QFileInfo::exists(data));
  const QString stale = QStringLiteral("Файл отладки DebuЛогикаqvca.dat старше схемы Логика.qvs:\n"
                                       "отладчик выполнит логику схемы без её последних изменений.\n"
                                       "Обновите его командой \"Транслировать для отладки\" (F8).");
  // Ctrl+F8 in the frame, then the debugger: what it said on the way, and
  // that it runs the scheme's data file whatever it said.
  auto translateThenDebug = [&] {
    activate(&frame());
    ui.messages.clear();
    press(Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
        << ui.texts().join(u'\n').toStdString();
    ui.messages.clear();
    TfmDebug* debug = openDebugger();
    EXPECT_NE(debug, nullptr);
    if (debug) {
      EXPECT_TRUE(debug->isVisible());
      EXPECT_EQ(QFileInfo(debug->RunTime().DataFileName), QFileInfo(data));
    }
    const QStringList said = ui.texts();
    activate(&frame());
    return said;
  };
  auto setTime = [](const QString& path, const QDateTime& at) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.setFileTime(at, QFileDevice::FileModificationTime);
  };

  QStringList said = translateThenDebug();
  EXPECT_TRUE(said.isEmpty()) << "the drawing is as F8 translated it, yet: " << said.join(u'|').toStdString();

  activate(child);
  ASSERT_NO_FATAL_FAILURE(moveAnElement(child));
  press(QKeySequence(QStringLiteral("Ctrl+S")));
  ASSERT_FALSE(child->Scheme->IsModified());
  said = translateThenDebug();
  EXPECT_EQ(said, QStringList{stale}) << "said: " << said.join(u'|').toStdString();

  const QDateTime second = QFileInfo(data).lastModified().addSecs(10);
  const struct {
    const char* what;
    QDateTime data;
    QDateTime scheme;
    QStringList said;
  } times[] = {
      {"same time", second, second, {}},
      {"data newer", second.addSecs(1), second, {}},
      {"scheme newer", second, second.addSecs(1), {stale}},
  };
  for (const auto& t : times) {
    SCOPED_TRACE(t.what);
    ASSERT_TRUE(setTime(data, t.data));
    ASSERT_TRUE(setTime(scheme, t.scheme));
    ui.messages.clear();
    ASSERT_NE(openDebugger(), nullptr);
    EXPECT_EQ(ui.texts(), t.said) << "said: " << ui.texts().join(u'|').toStdString();
    activate(&frame());
  }
}

// "Сохранить" writes the watch list the lists show. The project's list
// names six signals; the logic scheme's own debug data, which "Проверить
// схему" loads, has two of them, and the lists show those two. The file
// holds them alone, and "Загрузить" takes it back against the same data.
TEST_F(DebuggerSession, TheSavedWatchListIsTheOneTheListsShowAndLoadsBack)
{
  translate();
  TfmDebug* debug = openDebugger();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->IsLoadedFlag()) << ui.texts().join(u'\n').toStdString();
  const QString project = dir.file(QStringLiteral("проект.dblist"));
  ASSERT_TRUE(testsupport::writeFile(project, "X0=0\r\nX1=0\r\nX2=0\r\nY0=1\r\nY1=1\r\nC_START=1\r\n"));
  ui.messages.clear();
  ui.fileNames.push_back(project);
  click(debug->ButtonLoadDbList, debug->ButtonLoadDbList->rect().center());
  ASSERT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  ASSERT_EQ(texts(debug->in_signal), (QStringList{"X0", "X1", "X2"}));
  ASSERT_EQ(texts(debug->out_signal), (QStringList{"Y0", "Y1", "C_START"}));

  // "Работа со схемой", then "Проверить схему" on Логика.qvs.
  activate(&frame());
  QCheckBox* box = frame().DebuCheck;
  click(box, box->rect().center());
  ASSERT_TRUE(box->isChecked());
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QMenu* menu = rightClick(paintBox(child), QPoint(5, 5));
  ASSERT_EQ(menu, child->PopupMenu1);
  clickMenuItem(menu, child->CheckSchemeAction);
  const QString data = projectFile(QStringLiteral("DebuЛогикаqvca.dat"));
  ASSERT_EQ(QFileInfo(debug->RunTime().DataFileName), QFileInfo(data)) << ui.texts().join(u'\n').toStdString();

  ASSERT_EQ(openDebugger(), debug);
  const QStringList inputs = texts(debug->in_signal);
  const QStringList outputs = texts(debug->out_signal);
  QStringList shown = inputs + outputs;
  shown.sort();
  ASSERT_EQ(shown, (QStringList{"C_START", "X0"}));

  const QString saved = dir.file(QStringLiteral("схема.dblist"));
  ui.messages.clear();
  ui.fileNames.push_back(saved);
  click(debug->ButtonSaveDbList, debug->ButtonSaveDbList->rect().center());
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  QByteArray expected;
  for (const QString& name : inputs)
    expected += name.toLatin1() + "=0\r\n";
  for (const QString& name : outputs)
    expected += name.toLatin1() + "=1\r\n";
  EXPECT_EQ(testsupport::readFile(saved), expected);

  ui.fileNames.push_back(saved);
  click(debug->ButtonLoadDbList, debug->ButtonLoadDbList->rect().center());
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(texts(debug->in_signal), inputs);
  EXPECT_EQ(texts(debug->out_signal), outputs);
}
