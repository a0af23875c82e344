// Toolbars, status bar and the project manager of the frame.
#include "app/Glyphs.h"
#include "app/MenuItem.h"
#include "app/Main.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A toolbar button shows its glyph only; it takes its hint and enabled state
// from its action (unless it has a hint of its own) and runs the action.
QToolButton* addButton(QToolBar* bar, const QString& name, Glyph glyph, QAction* action,
                       const QString& ownHint = QString())
{
  // The bar is the button's parent from the start: it owns the button, and setButtonVisible finds
  // the bar through parentWidget().
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(glyphIcon(glyph));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  // A toolbar lays out a widget through the action that addWidget returns, so showing or hiding
  // must go through that action. It is named after the button, as "ToolbarButton972Slot" for
  // "ToolbarButton972", so that setButtonVisible can look it up.
  QAction* slot = bar->addWidget(button);
  slot->setObjectName(name + QLatin1String("Slot"));
  // The captures are copies because the lambda outlives this call: it runs once below and again at
  // each change of the action.
  auto syncFromAction = [button, action, ownHint] {
    const QString hint = ownHint.isEmpty() ? action->statusTip() : ownHint;
    // A hint has the form "short|long", and the tooltip takes the part before the first bar:
    // "Отменить|Отменить последнее действие" gives "Отменить". With no hint at all, the action's
    // text stands in, without its "&" mnemonic marks.
    button->setToolTip(hint.isEmpty() ? action->text().remove(u'&') : hint.section(u'|', 0, 0));
    button->setStatusTip(hint);
    // The action has the last word here: a setEnabled made directly on the button holds only until
    // the action next reports a change.
    button->setEnabled(action->isEnabled());
  };
  if (action) {
    syncFromAction();
    QObject::connect(action, &QAction::changed, button, syncFromAction);
    QObject::connect(button, &QToolButton::clicked, action, [action] {
      if (action->isEnabled())
        action->trigger();
    });
  } else {
    // Without an action the click is connected to nothing here, and the button needs a handler of
    // its own, as ConnectTranslateActions gives ToolbarButton9727 and ToolbarButton9726.
    button->setToolTip(ownHint.section(u'|', 0, 0));
    button->setStatusTip(ownHint);
  }
  return button;
}

// Hides or shows a toolbar button through its place on the toolbar.
void setButtonVisible(QToolButton* button, bool on)
{
  if (auto* bar = qobject_cast<QToolBar*>(button->parentWidget())) {
    // The lookup rests on the object name given in addButton: a button renamed later, or one added
    // by other means, is passed over silently.
    if (QAction* slot = bar->findChild<QAction*>(button->objectName() + QLatin1String("Slot")))
      slot->setVisible(on);
  }
}

// The bar is only created here. The caller fills it and then docks it with addToolBar.
QToolBar* newToolBar(QMainWindow* frame, const char* name, const QString& caption)
{
  auto* bar = new QToolBar(caption, frame);
  bar->setObjectName(QLatin1String(name));
  bar->setMovable(true);
  bar->setIconSize(QSize(24, 24));
  return bar;
}

// Makes a flat, read-only table out of a tree widget. Uniform row heights spare the view from
// measuring each row, so rows of differing height must not be put in.
QTreeWidget* reportList(QWidget* parent, const char* name, const QStringList& columns)
{
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

// The actions must exist before this runs, since addButton reads their state at once and takes a
// null one for a button without action. ConnectTranslateActions and ShowSchemeCommands use the
// buttons kept in members, so they must come after it.
void TMainForm::CreateToolBars()
{
  ToolBar2 = newToolBar(this, "ToolBar2", QStringLiteral("Работа с файлами-схемами"));
  ToolbarButton976 = addButton(ToolBar2, QStringLiteral("ToolbarButton976"), Glyph::NewFile, nullptr,
                               QStringLiteral("Новый|Создать новый файл-схему"));
  ToolbarButton977 = addButton(ToolBar2, QStringLiteral("ToolbarButton977"), Glyph::OpenFile, FileOpen1);
  ToolbarButton9734 = addButton(ToolBar2, QStringLiteral("ToolbarButton9734"), Glyph::AddToProject, AddFileShem);
  addButton(ToolBar2, QStringLiteral("SaveButton"), Glyph::Save, FileSave1);
  addButton(ToolBar2, QStringLiteral("SaveProjectButton"), Glyph::SaveProject, SaveProjectAction);
  addButton(ToolBar2, QStringLiteral("PreviewButton"), Glyph::Preview, PreviewAction);
  ToolBar2->addSeparator();
  addButton(ToolBar2, QStringLiteral("CutButton"), Glyph::Cut, CutAction);
  addButton(ToolBar2, QStringLiteral("CopyButton"), Glyph::Copy, CopyAction);
  addButton(ToolBar2, QStringLiteral("PasteButton"), Glyph::Paste, PasteAction);
  // The button's own hint replaces the action's status tip, while its enabled state still follows
  // UndoAction.
  ToolbarButton9731 = addButton(ToolBar2, QStringLiteral("ToolbarButton9731"), Glyph::Undo, UndoAction,
                                QStringLiteral("Отменить|Отменить последнее действие"));
  ToolBar2->addSeparator();
  addButton(ToolBar2, QStringLiteral("CascadeButton"), Glyph::Cascade, WindowCascade1);
  addButton(ToolBar2, QStringLiteral("TileHorizontalButton"), Glyph::TileHorizontal, WindowTileHorizontal1);
  addButton(ToolBar2, QStringLiteral("TileVerticalButton"), Glyph::TileVertical, WindowTileVertical1);
  addToolBar(Qt::TopToolBarArea, ToolBar2);

  ToolBar5 = newToolBar(this, "ToolBar5", QStringLiteral("Обработать"));
  addButton(ToolBar5, QStringLiteral("TypeButton"), Glyph::Signals, TypeAction);
  // This button and the next share the tooltip "Отладчик" and differ in the status text. Both end
  // in OpenDebugger: this one passes true and opens the timers view, the other passes false.
  ToolbarButton9727 = addButton(ToolBar5, QStringLiteral("ToolbarButton9727"), Glyph::DebugGraph, nullptr,
                                QStringLiteral("Отладчик|Отладчик - график."));
  ToolbarButton9726 = addButton(ToolBar5, QStringLiteral("ToolbarButton9726"), Glyph::DebugCheck, nullptr,
                                QStringLiteral("Отладчик|Отладчик - \"галочка\"."));
  addToolBar(Qt::TopToolBarArea, ToolBar5);

  ToolBar3 = newToolBar(this, "ToolBar3", QStringLiteral("Дополнительно"));
  addButton(ToolBar3, QStringLiteral("RedrawButton"), Glyph::Redraw, RedrawAction);
  ToolbarButton972 = addButton(ToolBar3, QStringLiteral("ToolbarButton972"), Glyph::Zoom, ZoomAction);
  setButtonVisible(ToolbarButton972, false);
  addButton(ToolBar3, QStringLiteral("FindButton"), Glyph::Find, FindAction);
  // The box chooses whose debug data the debugger loads: checked, the active scheme's "Debu" +
  // scheme name + data file name; unchecked, the project's "Debu" + data file name. The menu item
  // DebagShem1 mirrors it.
  DebuCheck = new QCheckBox(QStringLiteral("Работа со схемой"), ToolBar3);
  DebuCheck->setObjectName(QStringLiteral("DebuCheck"));
  DebuCheck->setFocusPolicy(Qt::NoFocus);
  ToolBar3->addWidget(DebuCheck);
  addButton(ToolBar3, QStringLiteral("ExportSchemeButton"), Glyph::TranslateDebug, ExportSchemeAction,
            QStringLiteral("Трансляция для отладки|Транслировать для отладки."));
  addButton(ToolBar3, QStringLiteral("ListElementButton"), Glyph::ListElements, ListElementAction);
  addButton(ToolBar3, QStringLiteral("CheckConnectivityButton"), Glyph::ListLinks, CheckConnectivityAction);
  addButton(ToolBar3, QStringLiteral("ZipButton"), Glyph::Pack, ZipAction);
  addButton(ToolBar3, QStringLiteral("ExportButton"), Glyph::Translate, ExportAction);
  addToolBar(Qt::TopToolBarArea, ToolBar3);

  ToolB = newToolBar(this, "ToolB", QStringLiteral("Работа со схемой"));
  ModeGroup = new QButtonGroup(this);
  ModeGroup->setObjectName(QStringLiteral("ModeGroup"));
  // In an exclusive group checking one button releases the others, and a click on the checked one
  // leaves it checked, so a mode stays marked.
  ModeGroup->setExclusive(true);
  // The group must exist before the first call, as each button joins it here. The checked mark
  // belongs to the button alone: addButton copies hint and enabled state from the action, not a
  // check state.
  auto modeButton = [this](QToolBar* bar, const char* name, Glyph glyph, QAction* action) {
    QToolButton* button = addButton(bar, QLatin1String(name), glyph, action);
    button->setCheckable(true);
    ModeGroup->addButton(button);
    return button;
  };
  ToolbarButton971 = modeButton(ToolB, "ToolbarButton971", Glyph::Select, SelectAction);
  ToolbarButton973 = modeButton(ToolB, "ToolbarButton973", Glyph::Element, DeviceAction);
  ToolbarButton974 = modeButton(ToolB, "ToolbarButton974", Glyph::DriverPin, PinAction);
  ToolbarButton975 = modeButton(ToolB, "ToolbarButton975", Glyph::Link, WireAction);
  ToolbarButton9719 = modeButton(ToolB, "ToolbarButton9719", Glyph::Connector, ConnectAction);
  ToolbarButton9729 = modeButton(ToolB, "ToolbarButton9729", Glyph::Symbol, SymbolAction);
  ToolbarButtonFsm = modeButton(ToolB, "ToolbarButtonFsm", Glyph::Fsm, FSMAction);
  QToolButton* spare = modeButton(ToolB, "ToolbarButtonSpare", Glyph::Blank, Action1);
  spare->setEnabled(false);
  setButtonVisible(spare, false);
  // The hidden zoom button belongs to the same group, so that pressing it
  // releases the other modes.
  ToolbarButton972->setCheckable(true);
  ModeGroup->addButton(ToolbarButton972);
  // Gives the group its first checked button. setChecked does not emit clicked, so SelectAction is
  // not triggered by it.
  ToolbarButton971->setChecked(true);
  addToolBar(Qt::LeftToolBarArea, ToolB);
}

void TMainForm::CreateStatusBar()
{
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(true);
  // Widths in pixels, from left to right; the middle one is a minimum, the outer two are fixed.
  const int widths[3] = {400, 400, 50};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // The second panel names the controller a run talks to, by the name its
    // user gave it: cut at a fixed width, a long name would lose its end.
    if (i == 1)
      panel->setMinimumWidth(widths[i]);
    else
      panel->setFixedWidth(widths[i]);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Plain text shows a name holding "<" or "&" as it is written; by default a label could take
    // it for markup.
    panel->setTextFormat(Qt::PlainText);
    // Widgets added this way may be covered by a temporary message, such as the status tip of a
    // toolbar button under the mouse; addPermanentWidget would keep them in view.
    bar->addWidget(panel);
    // The index is the panel's place from the left, counted from 0.
    m_panels[i] = panel;
  }
  // The panels leave the mouse to the bar: a click or double click on one
  // reaches the bar's filter once, as one anywhere else on the bar does.
  bar->installEventFilter(this);
}

// Builds the dock from top to bottom: project name, buttons, file lists, signal search results.
// The file actions must exist by now, because the buttons take their state from them.
void TMainForm::CreateManagerWindow()
{
  ManagerWindow = new QDockWidget(QStringLiteral("Проект"), this);
  ManagerWindow->setObjectName(QStringLiteral("ManagerWindow"));
  ManagerWindow->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* body = new QWidget(ManagerWindow);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);

  ProjNameLabel = new QLabel(QStringLiteral("No Project"), body);
  ProjNameLabel->setObjectName(QStringLiteral("ProjNameLabel"));
  ProjNameLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(ProjNameLabel);

  // This toolbar sits in the dock's layout and is not docked to the frame. addButton and
  // setButtonVisible work on it all the same, as they need only a QToolBar as the button's parent.
  ManagerToolBar = new QToolBar(body);
  ManagerToolBar->setObjectName(QStringLiteral("ManagerToolBar"));
  ManagerToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The table's order is the order on the bar. The last entry has no action, so addButton connects
  // no click for it.
  const struct {
    const char* name;
    const char16_t* caption;
    QAction* action;
  } buttons[] = {
      {"ManagerDeleteButton", u"Удалить", DeleteFileAction},
      {"ManagerUpButton", u"Вверх", MoveFileUp},
      {"ManagerDownButton", u"Вниз", MoveFileDown},
      {"ManagerNewButton", u"&Новый", nullptr},
  };
  for (const auto& b : buttons) {
    QToolButton* button = addButton(ManagerToolBar, QLatin1String(b.name), Glyph::Blank, b.action);
    button->setText(QString::fromUtf16(b.caption));
    // A toolbar does not pass its button style on to a QToolButton added as a widget, so each
    // button is set to text only by itself; otherwise it would show its blank icon.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  setButtonVisible(addButton(ManagerToolBar, QStringLiteral("ManagerActivateButton"), Glyph::Blank,
                             ActivateFileProjectAction),
                   false);
  layout->addWidget(ManagerToolBar);

  ManagerPages = new QTabWidget(body);
  ManagerPages->setObjectName(QStringLiteral("ManagerPages"));
  const QStringList columns{QStringLiteral("Имя"), QStringLiteral("Путь")};
  FileListBox = reportList(ManagerPages, "FileListBox", columns);
  FileListBox->setToolTip(QStringLiteral("Список схем."));
  FileListBox1 = reportList(ManagerPages, "FileListBox1", columns);
  // The file lists keep the column widths the user gave them.
  FileListBox->header()->setStretchLastSection(false);
  FileListBox1->header()->setStretchLastSection(false);
  ManagerPages->addTab(FileListBox, QStringLiteral("Основные"));
  ManagerPages->addTab(FileListBox1, QStringLiteral("Дополнительные"));
  // The stretch of 3 here against 1 for the signal list shares the height: of 400 pixels for the
  // two, the pages get about 300 and the list about 100, within their minimum sizes.
  layout->addWidget(ManagerPages, 3);

  FindSignalName = new QLabel(QStringLiteral("Сигнал"), body);
  FindSignalName->setObjectName(QStringLiteral("FindSignalName"));
  layout->addWidget(FindSignalName);
  FindSignalListView = reportList(
      body, "FindSignalListView", {QStringLiteral("Схема"), QStringLiteral("Элемент"), QStringLiteral("Вх / Вых")});
  layout->addWidget(FindSignalListView, 1);

  // The body must have its layout before it is handed to the dock, or its contents would not show.
  ManagerWindow->setWidget(body);
  addDockWidget(Qt::LeftDockWidgetArea, ManagerWindow);
  ManagerWindow->hide();
  // Installed last, so the frame's filter does not see the events of the set-up and the first
  // hide.
  ManagerWindow->installEventFilter(this);
}

// Switches the frame between scheme work (true) and an open state machine (false). ToolBar2 itself
// stays in view, since its save and clipboard buttons serve both; just the four buttons below
// leave it.
void TMainForm::ShowSchemeCommands(bool on)
{
  ShowProjectManager(on);
  for (QToolButton* button : {ToolbarButton976, ToolbarButton977, ToolbarButton9734, ToolbarButton9731})
    setButtonVisible(button, on);
  for (QToolBar* bar : {ToolBar5, ToolBar3, ToolB})
    bar->setVisible(on);
  // A submenu's entry is hidden through its menuAction(); setVisible on the QMenu itself would pop
  // the menu up or close it.
  N20->menuAction()->setVisible(on);
  for (QAction* item : std::initializer_list<QAction*>{FileNewItem, FileOpenItem, AddQVS, ReopenItem, N37, N79, N55,
                                                       N26, N3->menuAction(), N59->menuAction()})
    item->setVisible(on);
  // Panel 1 is the middle one. Either way its former text is replaced: by the notice when the
  // commands are hidden, by nothing when they return.
  SetStatusText(1, on ? QString() : QStringLiteral("Ограничение меню. Открыта машина состояний."));
}
