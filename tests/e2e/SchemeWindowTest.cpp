// The scheme window inside the frame: the entity on the cursor across mode
// changes and undo, the activation of a window brought to the front, the
// insert-pin dialog opened from it, and the mouse after the dialog of a
// double click.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"
#include "support/SymbolFile.h"

#include "app/Main.h"
#include "fsm/FSM.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/InsertPinForm.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"
#include "scheme/Symbol.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Entitys;

namespace {

class SchemeWindow : public testsupport::ProgramFixture
{
protected:
  QList<TEntity*> ofKind(TMDIChild* child, bool (*test)(const TEntity*)) const
  {
    QList<TEntity*> out;
    for (TEntity* e : child->Scheme->EntityList())
      if (test(e))
        out << e;
    return out;
  }
  static QAbstractButton* pressedModeButton(TMainForm& f) { return f.ModeGroup->checkedButton(); }
};

struct LinkEnds {
  QPoint from, to;
  bool operator==(const LinkEnds&) const = default;
};

bool isMachine(const TEntity* e)
{
  return dynamic_cast<const TFSM*>(e) != nullptr;
}

LinkEnds endsOf(TEntity* e)
{
  auto* link = static_cast<TLink*>(e);
  return {QPoint(link->GetStartPin()->X, link->GetStartPin()->Y), QPoint(link->GetEndPin()->X, link->GetEndPin()->Y)};
}

// The insert-pin dialog as a user answers it.
DialogScript pinDialog(std::function<void(TInsertPinForm&)> act, bool ok)
{
  return [act = std::move(act), ok](QDialog& d) {
    auto& form = static_cast<TInsertPinForm&>(d);
    act(form);
    QTest::mouseClick(ok ? form.OKBtn : form.CancelBtn, Qt::LeftButton);
  };
}

}  // namespace

TEST_F(SchemeWindow, StateMachineModeNeverMovesTheLastLinkDrawnNorAFreedEntity)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QWidget* sheet = paintBox(child);
  const QPoint fsmAt(560, 320);

  struct Case {
    const char* name;
    bool undoTheLink;
    int y;  // of the link drawn
  };
  for (const Case& c : {Case{"the link stays", false, 280}, Case{"the link was undone", true, 300}}) {
    SCOPED_TRACE(c.name);
    const QPoint from(260, c.y), to(400, c.y);
    const int linksBefore = int(ofKind(child, &TScheme::IsLink).size());
    press(Qt::Key_W);
    click(sheet, from);
    click(sheet, to);
    const QList<TEntity*> links = ofKind(child, &TScheme::IsLink);
    ASSERT_EQ(links.size(), linksBefore + 1);
    const LinkEnds drawn = endsOf(links.last());
    if (c.undoTheLink) {
      press(QKeySequence(QStringLiteral("Ctrl+Z")));
      ASSERT_EQ(ofKind(child, &TScheme::IsLink).size(), linksBefore);
    }
    // State-machine mode from the frame, a file chosen at the first click,
    // then a drag: the state-machine element made at the press follows the
    // mouse, and nothing else does.
    choose(frame().FSMAction);
    EXPECT_EQ(child->GetMode(), 16);
    EXPECT_EQ(child->CursorObjectValue(), nullptr);
    ui.fileNames.push_back(projectFile(QStringLiteral("Автомат.fsm")));
    click(sheet, fsmAt);
    const int machines = int(ofKind(child, &isMachine).size());
    drag(sheet, fsmAt, fsmAt + QPoint(60, 40));
    EXPECT_EQ(ofKind(child, &isMachine).size(), machines + 1);
    const QList<TEntity*> after = ofKind(child, &TScheme::IsLink);
    if (c.undoTheLink) {
      EXPECT_EQ(after.size(), linksBefore);
    } else {
      ASSERT_EQ(after.size(), linksBefore + 1);
      EXPECT_EQ(endsOf(after.last()), drawn);
    }
    press(Qt::Key_Escape);
    press(Qt::Key_M);
  }
}

TEST_F(SchemeWindow, UndoOfThePinOnTheCursorLeavesNothingToMove)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QWidget* sheet = paintBox(child);
  const int pinsBefore = int(ofKind(child, &TScheme::IsDriverPin).size());
  press(Qt::Key_I);
  ui.dialogs.push_back(pinDialog([](TInsertPinForm& form) { QTest::keyClicks(form.NamePin->lineEdit(), QStringLiteral("Y9")); }, true));
  click(sheet, QPoint(560, 320));
  ASSERT_TRUE(child->ModeWord() & TMDIChild::kRunning);

  // The press makes the pin and it follows the mouse; undo takes it away
  // while the button is still down.
  QTest::mousePress(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(560, 320));
  settle();
  ASSERT_NE(child->CursorObjectValue(), nullptr);
  EXPECT_EQ(ofKind(child, &TScheme::IsDriverPin).size(), pinsBefore + 1);
  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(ofKind(child, &TScheme::IsDriverPin).size(), pinsBefore);
  EXPECT_EQ(child->CursorObjectValue(), nullptr);
  QTest::mouseMove(sheet, QPoint(600, 360));
  QTest::mouseRelease(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(600, 360));
  settle();
  EXPECT_EQ(ofKind(child, &TScheme::IsDriverPin).size(), pinsBefore);
  EXPECT_FALSE(child->ModeWord() & TMDIChild::kObjectOnCursor);
}

TEST_F(SchemeWindow, BringingAWindowToTheFrontRunsItsActivation)
{
  TMDIChild* logic = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  TMDIChild* input = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_TRUE(logic && input);
  ASSERT_EQ(activeChild(), input);
  TMainForm& f = frame();
  press(Qt::Key_W);
  ASSERT_EQ(input->GetMode(), 4);
  EXPECT_EQ(pressedModeButton(f), static_cast<QAbstractButton*>(f.ToolbarButton975));

  // Ctrl+Tab brings the other window to the front: its mode button shows.
  press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(activeChild(), logic);
  EXPECT_EQ(logic->GetMode(), 1);
  EXPECT_EQ(pressedModeButton(f), static_cast<QAbstractButton*>(f.ToolbarButton971));

  // A selection in the front window enables the frame's edit commands; the
  // other window, without one, disables them when it comes to the front.
  press(Qt::Key_M);
  click(paintBox(logic), QPoint(180, 60));
  ASSERT_TRUE(logic->Scheme->HasSelection());
  EXPECT_TRUE(f.CutAction->isEnabled());

  // A new autosave period reaches each window when it comes to the front.
  EXPECT_EQ(logic->AutosaveTimer->interval(), 3 * 60000);
  ui.dialogs.push_back([](QDialog& d) {
    auto* period = d.findChild<QSpinBox*>(QStringLiteral("AutoInterval"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("OKBtn"));
    EXPECT_TRUE(period && ok);
    if (!period || !ok)
      return d.reject();
    period->selectAll();
    QTest::keyClicks(period, QStringLiteral("7"));
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  choose(f.ConfigAction);
  EXPECT_EQ(logic->AutosaveTimer->interval(), 7 * 60000);
  EXPECT_EQ(input->AutosaveTimer->interval(), 3 * 60000);

  press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(activeChild(), input);
  EXPECT_EQ(pressedModeButton(f), static_cast<QAbstractButton*>(f.ToolbarButton975));
  EXPECT_FALSE(f.CutAction->isEnabled());
  EXPECT_EQ(input->AutosaveTimer->interval(), 7 * 60000);
  EXPECT_TRUE(input->AutosaveTimer->isActive());

  press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(activeChild(), logic);
  EXPECT_EQ(pressedModeButton(f), static_cast<QAbstractButton*>(f.ToolbarButton971));
  EXPECT_TRUE(f.CutAction->isEnabled());
}

TEST_F(SchemeWindow, InsertPinDialogOffersNoTypedNameAtItsNextOpening)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QWidget* sheet = paintBox(child);
  press(Qt::Key_I);

  // First opening: a name typed by hand, confirmed; the next click places
  // the pin under that name.
  QString shown = QStringLiteral("-");
  ui.dialogs.push_back(pinDialog(
      [&shown](TInsertPinForm& form) {
        shown = form.NamePin->currentText();
        QTest::keyClicks(form.NamePin->lineEdit(), QStringLiteral("PUMP_1"));
      },
      true));
  click(sheet, QPoint(560, 320));
  EXPECT_EQ(shown, QString());
  click(sheet, QPoint(560, 320));
  bool placed = false;
  for (TEntity* e : ofKind(child, &TScheme::IsDriverPin))
    placed = placed || e->Name == QStringLiteral("PUMP_1");
  EXPECT_TRUE(placed);
  press(Qt::Key_Escape);

  // Second opening: the box is empty again; a name picked from the list...
  QString picked;
  ui.dialogs.push_back(pinDialog(
      [&](TInsertPinForm& form) {
        shown = form.NamePin->currentText();
        ASSERT_GT(form.NamePin->count(), 1);
        form.NamePin->setFocus();
        QTest::keyClick(form.NamePin, Qt::Key_Down);
        QTest::keyClick(form.NamePin, Qt::Key_Down);
        picked = form.NamePin->currentText();
      },
      false));
  click(sheet, QPoint(600, 320));
  EXPECT_EQ(shown, QString());
  EXPECT_FALSE(picked.isEmpty());

  // ...is offered again at the third.
  ui.dialogs.push_back(pinDialog([&shown](TInsertPinForm& form) { shown = form.NamePin->currentText(); }, false));
  click(sheet, QPoint(600, 320));
  EXPECT_EQ(shown, picked);
  EXPECT_TRUE(ui.dialogs.empty());
}

namespace {

// The middle of an element's box, in pixels at zoom 100.
QPoint middleOf(const TElement* e)
{
  return QPoint(e->X + e->Width / 2, e->Y + e->Height / 2);
}

TElement* elementNamed(TMDIChild* child, const QString& name)
{
  for (TElement* e : child->Scheme->ElementList())
    if (e->Name == name)
      return e;
  return nullptr;
}

// The top-left corner of a stretch of empty ground of the given size in the
// visible part of the sheet (zoom 100, not scrolled): nothing under the
// corner, nothing inside.
QPoint emptyGround(TMDIChild* child, QSize size)
{
  const QSize view = child->ScrollBox1->viewport()->size();
  for (int y = 20; y + size.height() < view.height(); y += 10)
    for (int x = 20; x + size.width() < view.width(); x += 10) {
      const QRect band(QPoint(x, y), size);
      bool empty = child->Scheme->HitTestSelection(x, y) == 0;
      for (TEntity* e : child->Scheme->EntityList())
        empty = empty && !e->InRect(band, false);
      if (empty)
        return band.topLeft();
    }
  ADD_FAILURE() << "no empty ground in sight";
  return QPoint(-1, -1);
}

}  // namespace

// A double click on an element opens its dialog, which takes the release of
// the double click. Closed with Esc, the dialog leaves the window as it
// was: a press on empty ground, a move and a release leave no band behind;
// a click on the element and a move with no button held move nothing; the
// next double click opens the dialog again. For every dialog a double click
// opens: an element's, a timer's and a symbol's.
TEST_F(SchemeWindow, AfterTheDialogOfADoubleClickTheMouseActsAsBefore)
{
  struct Case {
    const char* scheme;
    const char* element;
    const char* dialog;  // its title; none: the element dialog's own
  };
  const QString symbolFile = QStringLiteral("Узел.qvy");
  ASSERT_NO_FATAL_FAILURE(testsupport::writeSymbolFile(projectFile(symbolFile), {QStringLiteral("A")}));
  for (const Case& c : {Case{"Логика.qvs", "CNT1", nullptr}, Case{"Ввод.qvs", "T1", "Таймер"},
                        Case{"Логика.qvs", "Узел1", "Свойства символа..."}}) {
    const QString name = QString::fromUtf8(c.element);
    SCOPED_TRACE(name.toStdString());
    TMDIChild* child = openSchemeFromManager(QString::fromUtf8(c.scheme));
    ASSERT_NE(child, nullptr);
    QWidget* sheet = paintBox(child);
    if (name == QStringLiteral("Узел1") && !elementNamed(child, name)) {
      choose(frame().SymbolAction);
      ui.dialogs.push_back([&symbolFile, &name](QDialog& dialog) {
        auto& chooser = static_cast<TfmOpenSymbolFile&>(dialog);
        chooser.FilenameEdit->setText(symbolFile);
        chooser.Edit1->setText(name);
        chooser.Button1->click();
      });
      const QPoint place = emptyGround(child, QSize(120, 80)) + QPoint(20, 20);
      click(sheet, place);
      click(sheet, place);
      choose(frame().SelectAction);
      ASSERT_NE(dynamic_cast<TSymbol*>(elementNamed(child, name)), nullptr) << ui.texts().join(u'\n').toStdString();
    }
    TElement* element = elementNamed(child, name);
    ASSERT_NE(element, nullptr);
    const QPoint at = middleOf(element);
    child->Scheme->SetModified(false);
    const QByteArray drawing = child->Scheme->SaveToBytes(child->Scheme->FileName, SchemeFormat::kSchemeVersion, true);
    testsupport::RealDialogs real;

    const QStringList titles = testsupport::doubleClickIntoDialogs(sheet, at);
    settle();
    ASSERT_EQ(titles.size(), 1) << titles.join(u'|').toStdString();
    if (c.dialog) {
      EXPECT_EQ(titles.first(), QString::fromUtf8(c.dialog));
    }

    // A band from empty ground goes with the release: the pointer moving
    // on with no button held draws nothing.
    const QPoint ground = emptyGround(child, QSize(50, 40));
    drag(sheet, ground, ground + QPoint(40, 30));
    EXPECT_EQ(child->GetMode(), 1);
    const QImage banded = child->BackBuffer().copy();
    QTest::mouseMove(sheet, ground + QPoint(80, 60));
    settle();
    EXPECT_TRUE(child->BackBuffer() == banded);

    // After the next double click, a click on the element selects it; the
    // pointer moving on with no button held takes nothing along.
    EXPECT_EQ(testsupport::doubleClickIntoDialogs(sheet, at), titles);
    settle();
    click(sheet, at);
    EXPECT_TRUE(element->Selected);
    EXPECT_EQ(child->GetMode(), 1);
    const QImage selected = child->BackBuffer().copy();
    for (const QPoint step : {QPoint(30, 20), QPoint(60, 40)})
      QTest::mouseMove(sheet, at + step);
    settle();
    EXPECT_EQ(child->GetMode(), 1);
    EXPECT_TRUE(child->BackBuffer() == selected);
    EXPECT_EQ(middleOf(element), at);
    EXPECT_FALSE(child->Scheme->IsModified());
    EXPECT_TRUE(child->Scheme->SaveToBytes(child->Scheme->FileName, SchemeFormat::kSchemeVersion, true) == drawing);
  }
}
