// Enter in the program's dialogs, from a field, presses the dialog's OK or
// apply button, where the dialog has one for Enter, or nothing at all: never
// a button that does something else ("Обновить", "Удалить", "Загрузить",
// "Найти" ...). A button, push or tool button, that the user moved onto with
// Tab takes Enter itself, whatever the default is. Qt's QDialog presses its
// default button on Enter and, where none is named, makes the first
// auto-default push button after the focus the default when the dialog is
// shown. One table holds every dialog of the program to what Enter must
// press once it is shown, each of its buttons to Enter while it has the
// focus, and its showing again to where its first showing started; a dialog
// class of the sources without a row fails it, so that a new dialog cannot
// slip by.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "DialogCensus.h"

#include "app/About.h"
#include "app/Main.h"
#include "debugger/fmRun.h"
#include "drivers/DriverDialogs.h"
#include "drivers/Generators.h"
#include "scheme/Connect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>

#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

enum class Shown {
  Modal,     // shown modally, with its own event loop
  Modeless,  // shown beside the frame
  Made,      // made by the command that shows it (modally) and freed after
  Base,      // never shown itself: the rows of the dialogs built on it test it
};

struct Row {
  const char* dialog;  // the class, or "QDialog in <file>" for a plain QDialog that file makes
  Shown shown;
  const char* enter;  // the caption of the button Enter presses once the dialog is shown; nullptr: none
  // The dialog as the command that shows it has it ready; nullptr: the
  // long-lived form of that class.
  QDialog* (*ready)(QWidget& frame) = nullptr;
  // Why no button of the dialog can have the keyboard focus; nullptr: each
  // visible one can, and takes Enter while it has it.
  const char* noFocusedButton = nullptr;
};

template <class Dialog> QDialog* made(QWidget& frame)
{
  return new Dialog(&frame);
}

// (*) Forms whose fields take Enter first (the connector's name looks up its
// comment, the signal search takes the name it offers, the driver pin's
// name closes its list), tested in EnterKeyTest.cpp; the speed calculator
// names no default button.
const char* const kStopOnly = "its only button, \" Остановить\", takes no focus: a click stops the run";

// clang-format off
const Row kRows[] = {
    // The element property dialogs: "Применить" applies, the CASE tables' from the generator fields too.
    {"ElementDialogBase", Shown::Base, nullptr},
    {"CaseDialogBase", Shown::Base, nullptr},
    {"TForm1", Shown::Modal, "Применить"},
    {"TForm2", Shown::Modal, "Применить"},
    {"TForm4", Shown::Modal, "Применить"},
    {"TForm7", Shown::Modal, "Применить"},   // "Таймер"
    {"TForm8", Shown::Modal, "Применить"},   // "Триггер"
    {"TForm10", Shown::Modal, "Применить"},
    {"TForm12", Shown::Modal, "Применить"},  // "Параметры перехода"
    {"TForm13", Shown::Modal, "Применить"},
    {"TForm3", Shown::Modal, "ОК"},          // "Свойства символа..."
    {"TForm6", Shown::Modal, "Применить"},   // "Свойства связи"
    {"TForm9", Shown::Modal, "Применить"},   // "Соединение" (*)
    {"TForm5", Shown::Modal, "Применить"},   // "Вывод драйвера" (*)
    {"TfmConnect", Shown::Modal, "Да",
     [](QWidget&) -> QDialog* { fmConnect->SetChains(QStringLiteral("A"), QStringLiteral("B")); return fmConnect; }},
    // Inserting into a scheme.
    {"TInsertElementForm", Shown::Modal, "Вставить"},
    {"TInsertPinForm", Shown::Modal, "OK"},
    {"TfmOpenSymbolFile", Shown::Modal, "OK"},
    {"TOneLineForm", Shown::Base, nullptr},
    {"TfmAutoNames", Shown::Modal, "Да"},
    {"TFindSignalDlg", Shown::Modal, "Поиск"},  // (*)
    {"TCheckConnectivityDialog", Shown::Modal, "OK"},
    {"TListElementDlg", Shown::Modeless, nullptr},
    {"TReport1", Shown::Modeless, nullptr},      // "Предварительный просмотр": it starts on its picture
    // The drivers and signals table.
    {"TPinDriverDlg", Shown::Modal, "Да"},
    {"TAddTypeDrvForm", Shown::Made, "Применить", made<TAddTypeDrvForm>},
    {"TAddDriverForm", Shown::Made, "Применить", made<TAddDriverForm>},
    {"TAddPinForm", Shown::Made, "Применить", made<TAddPinForm>},
    {"TfmMcommands", Shown::Made, "OK", made<TfmMcommands>},
    {"TFormAddBit", Shown::Made, "Добавить", made<TFormAddBit>},
    {"TFormAddParam", Shown::Made, "OK", made<TFormAddParam>},
    // State machines.
    {"TfmFSMCond", Shown::Modal, "OK"},
    {"TfmPins", Shown::Modal, "OK"},
    {"TfmStProp", Shown::Modal, "OK"},
    // The frame's commands.
    {"TOptionDlg", Shown::Modal, "OK"},
    {"TProjectDlg", Shown::Modal, "OK"},
    {"TNewNameFile", Shown::Modal, "Да"},
    {"TShowExportDlg", Shown::Modal, "Закрыть"},
    {"TfmStat", Shown::Modal, "OK"},
    {"TfmChooseDirUnZip", Shown::Modal, "OK"},
    {"TFormSetFTP", Shown::Modal, nullptr},     // "Применить", "Добавить", "Удалить": none of them by Enter
    {"TMaxSpeedForm", Shown::Modal, nullptr},   // (*)
    {"TAboutBox", Shown::Made, "ДА",
     [](QWidget& frame) -> QDialog* { return new TAboutBox(&frame, QStringLiteral("1.0")); }},
    {"GaugeForm", Shown::Base, nullptr},
    {"TProgressForm", Shown::Modeless, nullptr, nullptr, kStopOnly},
    {"TProgressCheck", Shown::Modeless, nullptr, nullptr, kStopOnly},
    {"TProjectProgressForm", Shown::Modeless, nullptr, nullptr, "a progress bar and a label only"},
    // The debugger.
    {"TfmDebug", Shown::Modeless, nullptr},      // not "Обновить", "Удалить входы", "Загрузить" ...
    {"TfmRun", Shown::Modeless, nullptr},        // not "Найти"
    {"QDialog in fmRun.cpp", Shown::Modal, nullptr,  // the analysis' progress: not " Остановить"
     [](QWidget&) -> QDialog* { return fmRun->ProgressDlg; }, kStopOnly},
    {"TfmFormuls", Shown::Modal, nullptr},
    {"TfmIO", Shown::Modal, "OK"},
    {"TfmMTValue", Shown::Modal, "Да"},
};
// clang-format on

const char* const kNone = "(none)";

// A button as users see one, push or tool button; a check box or radio
// button is a field.
QAbstractButton* asButton(QWidget* widget)
{
  auto* button = qobject_cast<QAbstractButton*>(widget);
  return button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) ? button : nullptr;
}

// The buttons of the dialog itself, in the order findChildren gives them.
QList<QAbstractButton*> buttonsOf(const QDialog& dialog)
{
  QList<QAbstractButton*> buttons;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
    if (asButton(b) && b->window() == &dialog)
      buttons << b;
  }
  return buttons;
}

// The button's caption; an icon button by its name.
QString label(const QAbstractButton& button)
{
  const QString text = button.text().remove(u'&').trimmed();
  if (!text.isEmpty())
    return text;
  return button.objectName().isEmpty() ? QStringLiteral("(an unnamed button)") : button.objectName();
}

// What Enter presses in the shown, active dialog: the focused button;
// nothing where the focused field keeps Enter;
// else the dialog's default button. A default button that the dialog did
// not name before it was shown is Qt's pick from where the focus happened to
// be; a hidden one is pressed once it shows.
QString pressedByEnter(const QWidget& dialog, const QList<const QPushButton*>& named)
{
  QWidget* focus = QApplication::focusWidget();
  const auto caption = [&](const QPushButton* button) {
    QString text = button->text().remove(u'&').trimmed();
    if (!named.contains(button))
      text += QStringLiteral(" (picked by Qt)");
    if (!button->isVisible())
      text += QStringLiteral(" (hidden)");
    return text;
  };
  if (const QAbstractButton* button = asButton(focus);
      button && button->window() == &dialog && button->isVisible() && button->isEnabled())
    return label(*button);
  const auto* text = qobject_cast<QTextEdit*>(focus);
  const auto* plain = qobject_cast<QPlainTextEdit*>(focus);
  if ((text && !text->isReadOnly()) || (plain && !plain->isReadOnly()))
    return QString::fromLatin1(kNone);
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->window() == &dialog && button->isDefault())
      return caption(button);
  }
  return QString::fromLatin1(kNone);
}

// The default buttons that a dialog names itself.
QList<const QPushButton*> namedDefaults(const QWidget& dialog)
{
  QList<const QPushButton*> named;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->isDefault())
      named << button;
  }
  return named;
}

class DialogEnter : public testsupport::ProgramFixture
{
protected:
  static QDialog* longLived(const char* className)
  {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qstrcmp(w->metaObject()->className(), className) == 0)
        return qobject_cast<QDialog*>(w);
    }
    return nullptr;
  }

  // The row's dialog as the command that shows it has it ready; one the
  // command makes goes into owned.
  QDialog* dialogOf(const Row& row, std::unique_ptr<QDialog>& owned)
  {
    QDialog* dialog = row.ready ? row.ready(frame()) : longLived(row.dialog);
    if (row.shown == Shown::Made)
      owned.reset(dialog);
    return dialog;
  }

  // Shows the dialog as the program shows it and, once it is the active
  // window, lets look act on it; a modal one left open is closed afterwards
  // through its window with Esc, or, where Esc does nothing, with Enter.
  void whileShown(QDialog& dialog, Shown shown, const std::function<void(QDialog&)>& look)
  {
    const QPointer<QDialog> guard = &dialog;
    if (shown == Shown::Modeless) {
      dialog.show();
      dialog.activateWindow();
      // Not qWaitForWindowActive: Qt counts a modeless dialog active while
      // its parent is.
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, testsupport::dialogPatienceMs()));
      look(dialog);
      if (guard)
        guard->hide();
      settle();
      return;
    }
    bool looked = false;
    ui.dialogs.push_back([&](QDialog& d) {
      looked = true;
      look(d);
      for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        if (guard && guard->isVisible())
          QTest::keyClick(guard->windowHandle(), key);
        settle();
      }
      EXPECT_FALSE(guard && guard->isVisible()) << "Esc or Enter closes the dialog";
    });
    Ui::execDialog(dialog);
    EXPECT_TRUE(looked);
  }

  // Shows the row's dialog afresh and lets act work on it once it is active.
  void onceShown(const Row& row, const std::function<void(QDialog&)>& act)
  {
    std::unique_ptr<QDialog> owned;
    QDialog* dialog = dialogOf(row, owned);
    ASSERT_NE(dialog, nullptr);
    whileShown(*dialog, row.shown, act);
  }

  // Enter pressed as the window system hands it on: the captions of the
  // buttons it clicked.
  static QStringList clickedByEnter(QDialog& dialog)
  {
    QStringList clicked;
    QObject spy;
    for (QAbstractButton* button : buttonsOf(dialog))
      QObject::connect(button, &QAbstractButton::clicked, &spy, [&clicked, text = label(*button)] { clicked << text; });
    testsupport::keyClick(Qt::Key_Return);
    settle();
    return clicked;
  }
};

}  // namespace

TEST_F(DialogEnter, EveryDialogOfTheSourcesHasARow)
{
  QSet<QString> rows;
  for (const Row& row : kRows) {
    EXPECT_FALSE(rows.contains(QString::fromLatin1(row.dialog))) << "two rows: " << row.dialog;
    rows.insert(QString::fromLatin1(row.dialog));
  }
  const QSet<QString> sources = dialogsInSources();
  ASSERT_TRUE(sources.contains(QStringLiteral("TOptionDlg"))) << "the sources were not read";
  for (const QString& name : sources)
    EXPECT_TRUE(rows.contains(name)) << "a dialog with no row: " << name.toStdString();
  for (const QString& name : rows)
    EXPECT_TRUE(sources.contains(name)) << "a row of no dialog: " << name.toStdString();
}

TEST_F(DialogEnter, EnterPressesTheDialogsOwnButtonOrNothing)
{
  // A scheme in the editor, for the forms that show what it holds.
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  for (const Row& row : kRows) {
    if (row.shown == Shown::Base)
      continue;
    SCOPED_TRACE(row.dialog);
    std::unique_ptr<QDialog> owned;
    QDialog* dialog = dialogOf(row, owned);
    ASSERT_NE(dialog, nullptr);
    if (!QString::fromLatin1(row.dialog).startsWith(u"QDialog in ")) {
      EXPECT_STREQ(dialog->metaObject()->className(), row.dialog);
    }
    const std::string title = dialog->windowTitle().toStdString();
    const QList<const QPushButton*> named = namedDefaults(*dialog);
    whileShown(*dialog, row.shown, [&](QDialog& shown) {
      // It starts on a field, a list, its page tabs or the default button it
      // names: a button whose click does something else, focused with no
      // frame drawn, would take the first Enter.
      if (const QAbstractButton* start = asButton(QApplication::focusWidget()); start && start->window() == &shown) {
        EXPECT_TRUE(named.contains(qobject_cast<const QPushButton*>(start)))
            << row.dialog << " \"" << title << "\" starts on the button \"" << label(*start).toStdString() << '"';
      }
      EXPECT_EQ(pressedByEnter(shown, named).toStdString(), row.enter ? row.enter : kNone)
          << row.dialog << " \"" << title << "\"";
      if (!row.enter) {
        // Where Enter must press nothing, it is pressed.
        EXPECT_EQ(clickedByEnter(shown).join(u'|').toStdString(), "") << row.dialog << " \"" << title << "\"";
        EXPECT_TRUE(shown.isVisible()) << row.dialog << " \"" << title << "\"";
      }
    });
  }
}

namespace {

// Each button of each dialog, push or tool button, once a user has moved
// onto it with Tab, takes Enter itself, as it takes Space: "Отменить"
// cancels, "?" looks up, "..." browses, whatever the dialog's default button
// is. One program per dialog, as a
// click may change what the next dialog shows; the dialog is shown afresh
// for each button, and what a click opens is answered by the dialog runner.
class FocusedButtonEnter : public DialogEnter, public ::testing::WithParamInterface<int>
{
};

// The buttons of the dialog that a user can move onto, by their place
// among its buttons, and their captions.
QList<std::pair<int, QString>> reachableButtons(const QDialog& dialog)
{
  QList<std::pair<int, QString>> found;
  const QList<QAbstractButton*> buttons = buttonsOf(dialog);
  for (int i = 0; i < buttons.size(); ++i) {
    const QAbstractButton* b = buttons[i];
    if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
      found.append({i, label(*b)});
  }
  return found;
}

// A row's test name: its dialog, in letters, digits and underscores.
std::string rowName(const ::testing::TestParamInfo<int>& info)
{
  std::string name = kRows[info.param].dialog;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  }
  return name;
}

std::vector<int> shownRows()
{
  std::vector<int> rows;
  for (int i = 0; i < int(std::size(kRows)); ++i) {
    if (kRows[i].shown != Shown::Base)
      rows.push_back(i);
  }
  return rows;
}

}  // namespace

TEST_P(FocusedButtonEnter, EnterClicksTheFocusedButtonAndNoOther)
{
  const Row& row = kRows[GetParam()];
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  QList<std::pair<int, QString>> buttons;
  onceShown(row, [&](QDialog& d) { buttons = reachableButtons(d); });
  ASSERT_EQ(buttons.isEmpty(), row.noFocusedButton != nullptr)
      << (buttons.isEmpty() ? "no button to move onto" : "buttons to move onto");
  for (const auto& [index, caption] : buttons) {
    SCOPED_TRACE(caption.toStdString());
    onceShown(row, [&, index = index, caption = caption](QDialog& d) {
      const QList<QAbstractButton*> all = buttonsOf(d);
      ASSERT_LT(index, all.size());
      QAbstractButton* target = all[index];
      ASSERT_EQ(label(*target), caption);
      ASSERT_TRUE(target->isVisible() && target->isEnabled());
      ASSERT_TRUE(tabOnto(*target)) << "Tab never reaches it";
      EXPECT_EQ(clickedByEnter(d).join(u'|').toStdString(), caption.toStdString());
    });
  }
}

INSTANTIATE_TEST_SUITE_P(EachDialog, FocusedButtonEnter, ::testing::ValuesIn(shownRows()), rowName);

namespace {

// How the user leaves the dialog's first showing: the focus moved onto its
// last reachable button with Tab and the dialog closed with Esc, or a click
// on that button as the first act, sent through the window as the window
// system sends it (the press gives the button the focus before any filter
// on the button sees it); the click does what the button does.
enum class FirstAct { TabThenEsc, ClickFirst };

void PrintTo(FirstAct act, std::ostream* out)
{
  *out << (act == FirstAct::TabThenEsc ? "Tab then Esc" : "a click first");
}

// A dialog the program keeps and shows again starts where its first showing
// started, wherever the user left the focus and whatever the user did
// first: a button left focused shows no focus frame until a key moves the
// focus, yet takes the next Enter.
class ShownAgain : public DialogEnter, public ::testing::WithParamInterface<std::tuple<int, FirstAct>>
{
};

std::vector<int> keptRows()
{
  std::vector<int> rows;
  for (int i = 0; i < int(std::size(kRows)); ++i) {
    if (kRows[i].shown == Shown::Modal || kRows[i].shown == Shown::Modeless)
      rows.push_back(i);
  }
  return rows;
}

std::string shownAgainName(const ::testing::TestParamInfo<std::tuple<int, FirstAct>>& info)
{
  const auto [row, act] = info.param;
  return rowName(::testing::TestParamInfo<int>(row, info.index)) +
         (act == FirstAct::TabThenEsc ? "_TabThenEsc" : "_ClickFirst");
}

std::string describe(const QWidget* widget)
{
  if (!widget)
    return "nothing";
  QString text = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty())
    text += u' ' + widget->objectName();
  if (const QAbstractButton* button = asButton(const_cast<QWidget*>(widget)))
    text += QStringLiteral(" \"") + label(*button) + u'"';
  return text.toStdString();
}

// The widget of the dialog that has the keyboard focus.
QWidget* focusIn(const QDialog& dialog)
{
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == &dialog ? focus : nullptr;
}

}  // namespace

TEST_P(ShownAgain, StartsWhereItsFirstShowingStarted)
{
  const auto [index, act] = GetParam();
  const Row& row = kRows[index];
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  QPointer<QWidget> first;
  std::string left = "nothing";
  onceShown(row, [&, act = act](QDialog& d) {
    first = focusIn(d);
    const QList<QAbstractButton*> all = buttonsOf(d);
    const QList<std::pair<int, QString>> buttons = reachableButtons(d);
    for (auto b = buttons.crbegin(); b != buttons.crend(); ++b) {
      QAbstractButton* target = all[b->first];
      if (target == first)
        continue;
      left = describe(target);
      if (act == FirstAct::TabThenEsc) {
        ASSERT_TRUE(tabOnto(*target)) << "Tab never reaches " << left;
      } else {
        click(target, target->rect().center());
      }
      break;
    }
  });
  QPointer<QWidget> again;
  onceShown(row, [&](QDialog& d) { again = focusIn(d); });
  EXPECT_EQ(describe(again), describe(first)) << "left on " << left;
  EXPECT_EQ(again, first);
}

INSTANTIATE_TEST_SUITE_P(EachDialog, ShownAgain,
                         ::testing::Combine(::testing::ValuesIn(keptRows()),
                                            ::testing::Values(FirstAct::TabThenEsc, FirstAct::ClickFirst)),
                         shownAgainName);

// A dialog shown again opens where it was: under a window manager, which
// frames it, its first showing opened a title bar's height above the later
// ones. The place is read once the window manager has put the dialog up.
TEST_F(DialogEnter, ADialogShownAgainOpensWhereItWas)
{
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  const auto placeOf = [](const QWidget& d) {
    testsupport::windowManagerRoundTrip();
    settle();
    const QRect r = d.geometry();
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  };
  for (const int index : keptRows()) {
    const Row& row = kRows[index];
    std::string first, again;
    // The window manager is done with the windows before, a parent this
    // dialog is centred on among them.
    testsupport::windowManagerRoundTrip();
    settle();
    onceShown(row, [&](QDialog& d) { first = placeOf(d); });
    onceShown(row, [&](QDialog& d) { again = placeOf(d); });
    EXPECT_EQ(again, first) << row.dialog;
  }
}
