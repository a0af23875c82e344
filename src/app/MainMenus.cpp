// The main menu of the frame (MainMenu1), in its order.
#include "app/Main.h"
#include "app/MenuItem.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Builds one menu: entries bound to actions, entries with handlers of their
// own, separators, and the initial hidden or disabled states.
class MenuBuilder
{
public:
  // The builder only borrows the menu. It appends in call order, so the order of the calls below
  // is the order on screen.
  MenuBuilder(QMenu* menu) : m_menu(menu) {}

  // The entry is returned so that the caller can keep it in a frame field or change it in the same
  // expression. Without an action the entry has no command of its own until someone connects to
  // its triggered signal, as ConnectProjectCommands does for NewProject1.
  MenuItem* item(const char* name, const QString& caption, QAction* action = nullptr)
  {
    auto* entry = new MenuItem(QLatin1String(name), caption, m_menu, action);
    m_menu->addAction(entry);
    return entry;
  }
  // An entry that keeps the action's own caption.
  MenuItem* item(const char* name, QAction* action)
  {
    // The caption is read from the action here, so the action must already exist and carry its
    // text when the menus are built; a null action would be dereferenced.
    return item(name, action->text(), action);
  }
  // A hidden separator keeps its place in the menu. It is used next to entries that are hidden
  // themselves, so that no stray line is left where they would stand.
  QAction* separator(bool visible = true)
  {
    QAction* sep = m_menu->addSeparator();
    sep->setVisible(visible);
    return sep;
  }
  // The name goes to the menu and, with "Item" added, to the action that represents it in the
  // parent menu: "SelectFTP" gives the menu SelectFTP and the entry SelectFTPItem. The two objects
  // can then be found separately by object name. Qt makes the new menu a child of m_menu.
  QMenu* submenu(const char* name, const QString& caption)
  {
    QMenu* sub = m_menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("Item"));
    return sub;
  }

private:
  QMenu* m_menu;
};

// Takes a plain QAction because it serves submenus too, whose menuAction() is not a MenuItem.
void hideAndDisable(QAction* entry)
{
  entry->setVisible(false);
  // QAction::setEnabled is not virtual, so a MenuItem has to be recognised here to reach its own
  // setItemEnabled; through the base pointer that call would be bypassed.
  if (auto* item = qobject_cast<MenuItem*>(entry))
    item->setItemEnabled(false);
  else
    entry->setEnabled(false);
}

}  // namespace

// Must run after the frame's actions are created, since many captions are read from them, and
// before ConnectProjectCommands and ConnectListCommands, which use NewProject1, NewProgektQVP,
// MRUMan1Menu and N79 made here.
void TMainForm::CreateMenus()
{
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Does for the menu bar what MenuBuilder::submenu does for a menu, with the same naming: "N20"
  // names the menu and "N20Item" its entry in the bar.
  auto topMenu = [&](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("Item"));
    return menu;
  };

  Velkator1 = topMenu("Velkator1", QStringLiteral("&Velkator"));
  {
    // Each block limits its builder to one menu, so the name m can be used again for the next one
    // without adding to the wrong menu.
    MenuBuilder m(Velkator1);
    m.item("Config1", QStringLiteral("Настройка"), ConfigAction);
    m.item("About1", HelpAbout1);
    N78 = m.item("N78", QStringLiteral("Проверить обновления"));
    N78->setStatusTip(QStringLiteral("Проверить наличие новых версий Велкатор."));
    m.separator();
    m.item("Exit1", FileExit1);
  }

  N20 = topMenu("N20", QStringLiteral("&Проект"));
  {
    MenuBuilder m(N20);
    // Hidden, yet ConnectProjectCommands still connects it to the same handler as NewProject1.
    NewProgektQVP = m.item("NewProgektQVP", QStringLiteral("NewProgektQVP"));
    hideAndDisable(NewProgektQVP);
    NewProject1 = m.item("NewProject1", QStringLiteral("Новый проект"));
    m.item("OpenProject1", OpenProjectAction);
    // Stays empty here; ConnectProjectCommands hands this menu to RecentFileList, so the field
    // must be set before that.
    MRUMan1Menu = m.submenu("MRUMan1Menu", QStringLiteral("Открыть последний"));
    MRUMan1Menu->menuAction()->setEnabled(false);  // while the recent list is empty
    OpenPrgDir = m.item("OpenPrgDir", QStringLiteral("Открыть папку проекта"));
    m.separator();
    m.item("SaveProject1", SaveProjectAction);
    m.item("CloseProject1", CloseProjectAction);
    m.separator();
    // Just the entry is hidden. InsertFileAction itself stays in use, and UpdateActions enables it
    // while a project is open.
    m.item("InsertFile1", QStringLiteral("Добавить файл схемы"), InsertFileAction)->setVisible(false);
    m.separator();
    m.item("InsertDocFile1", QStringLiteral("Добавить доп. документ"), InsertDocFileAction);
    m.item("Zip1", QStringLiteral("Запаковать проект"), ZipAction);
    m.item("UnZip1", UnZipAction);
    m.separator();
    m.item("OptionProject1", OptionProjectAction);
    N72 = m.item("N72", QStringLiteral("Статистика проекта"));
    m.item("CheckProgektDir1", CheckProgektDir);
  }

  // Kept in a field because CloseProjectActionExecute disables the whole menu through its
  // menuAction().
  menuQVS = topMenu("menuQVS", QStringLiteral("&Файл-схема"));
  {
    MenuBuilder m(menuQVS);
    FileNewItem = m.item("FileNewItem", QStringLiteral("&Новый"));
    // There is no action behind this entry to bring a shortcut, so the entry carries its own.
    FileNewItem->setOwnShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    FileOpenItem = m.item("FileOpenItem", QStringLiteral("Открыть для просмотра"), FileOpen1);
    AddQVS = m.item("AddQVS", AddFileShem);
    ReopenItem = m.item("ReopenItem", QStringLiteral("Открыть старый"));
    hideAndDisable(ReopenItem);
    m.separator();
    m.item("FileSaveItem", FileSave1);
    m.item("FileSaveAsItem", FileSaveAs1);
    hideAndDisable(m.item("ExportBmp1", QStringLiteral("Экспорт в bmp")));
    m.separator();
    N37 = m.item("N37", QStringLiteral("Список элементов"), ListElementAction);
    // Bound to no action, unlike N37 above: ConnectListCommands connects the entry straight to the
    // handler that CheckConnectivityAction uses.
    N79 = m.item("N79", QStringLiteral("Список цепей"));
    m.separator();
    m.item("PrintSchem1", QStringLiteral("Печать открытых схем."), PrintSchemAction);
    m.item("Preview1", QStringLiteral("Просмотр/Печать схемы"), PreviewAction);
    N55 = m.item("N55", QStringLiteral("Печать списка элементов открытых схем"), PrintElementAction);
    hideAndDisable(m.item("PrintSetup1", QStringLiteral("Установки печати")));
    m.separator();
    m.item("FileCloseItem", QStringLiteral("Закрыть файл-схему"), FileClose1);
  }

  N3 = topMenu("N3", QStringLiteral("Обработать"));
  {
    MenuBuilder m(N3);
    N6 = m.item("N6", QStringLiteral("Сигналы"), TypeAction);
    m.separator();
    m.item("Export1", QStringLiteral("Транслировать в qvca.dat"), ExportAction)
        ->setOwnShortcut(QKeySequence(QStringLiteral("Ctrl+F8")));
    m.item("ShowError1", QStringLiteral("Показать сообщения"), ShowErrorAction);
    m.item("ShowFileExport1", ShowFileExportAction);
    CleanProgekt1 = m.item("CleanProgekt1", QStringLiteral("Удалить временные файлы"));
    m.separator();
    m.item("ExportScheme1", QStringLiteral("Транслировать для отладки"), ExportSchemeAction);
    DebagShem1 = m.item("DebagShem1", QStringLiteral("Работа со схемой"));
    // Qt flips the check mark of a checkable entry before it emits triggered, so a handler finds
    // the new state in isChecked().
    DebagShem1->setCheckable(true);
    N9 = m.item("N9", QStringLiteral("Отладчик-график"));
    DebugCheck1 = m.item("DebugCheck1", QStringLiteral("Отладчик-check"));
  }

  Edit1 = topMenu("Edit1", QStringLiteral("&Редактировать"));
  {
    MenuBuilder m(Edit1);
    // Undo1, Redo1 and the separator after them are hidden together, so the visible part of the
    // menu begins with Cut1.
    m.item("Undo1", UndoAction)->setVisible(false);
    m.item("Redo1", RedoAction)->setVisible(false);
    m.separator(false);
    m.item("Cut1", CutAction);
    m.item("Copy1", CopyAction);
    m.item("Paste1", PasteAction);
    m.item("Delete1", DeleteAction);
    m.separator();
    N27 = m.item("N27", FlipHorAction);
    m.item("FlipVer1", FlipVerAction);
    m.separator(false);
    QMenu* rotate = m.submenu("Rotate1", QStringLiteral("Вращать"));
    // Hiding the submenu's menuAction() takes its three entries out of reach as well, so they need
    // no hiding of their own.
    hideAndDisable(rotate->menuAction());
    MenuBuilder r(rotate);
    r.item("Rotate90", QStringLiteral("90"));
    r.item("Rotate180", QStringLiteral("180"));
    r.item("Rotate270", QStringLiteral("270"));
  }

  N11 = topMenu("N11", QStringLiteral("&Вид"));
  {
    MenuBuilder m(N11);
    N26 = m.item("N26", QStringLiteral("Менеджер проекта"));
    N26->setOwnShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    N26->setCheckable(true);
    m.separator();
    m.item("Redraw1", RedrawAction);
    m.separator();
    m.item("ZoomIn1", ZoomInAction);
    m.item("ZoomOut1", ZoomOutAction);
    m.item("ZoomNormal1", ZoomNormalAction);
    m.item("ZoomMax1", ZoomMaxAction);
    m.separator();
    QMenu* bars = m.submenu("ToolBars1", QStringLiteral("Панели инструментов"));
    hideAndDisable(bars->menuAction());
    MenuBuilder b(bars);
    N13 = b.item("N13", QStringLiteral("Файл-схема"));
    N14 = b.item("N14", QStringLiteral("Инструменты"));
    N19 = b.item("N19", QStringLiteral("Обработать"));
    N16 = b.item("N16", QStringLiteral("Дополнительная"));
    // The entries are made checkable first so that the check shows. setChecked emits toggled but
    // not triggered, so setting the start state does not run handlers connected to triggered.
    for (MenuItem* toggle : {N13, N14, N19, N16}) {
      toggle->setCheckable(true);
      toggle->setChecked(true);
    }
    hideAndDisable(b.item("Primitives1", QStringLiteral("Примитивов")));
  }

  N59 = topMenu("N59", QStringLiteral("&Утилиты"));
  {
    MenuBuilder m(N59);
    SelectFTP = m.submenu("SelectFTP", QStringLiteral("Выбрать FTP"));
    // No server is listed at this point, so the submenu starts disabled and has to be enabled once
    // it is filled.
    SelectFTP->menuAction()->setEnabled(false);
    SelectFTP->menuAction()->setStatusTip(QStringLiteral("Выбрать ФТП-сервер QV4 для загрузки файлов."));
    LoadQVCAtoQV = m.item("LoadQVCAtoQV", QStringLiteral("Загрузить PLC в ЧПУ"));
    // Set through setItemEnabled, the same call hideAndDisable uses for a MenuItem, but the entry
    // stays visible and greyed.
    LoadQVCAtoQV->setItemEnabled(false);
    LoadQVCAtoQV->setStatusTip(QStringLiteral("Загрузить qvca.dat в папку HOME на ЧПУ."));
    LoadArchToQV = m.item("LoadArchToQV", QStringLiteral("Загрузить исходники в ЧПУ"));
    LoadArchToQV->setItemEnabled(false);
    LoadArchToQV->setStatusTip(QStringLiteral("Загрузить архив проекта в папку ROOT на ЧПУ."));
    DoLoadArchFromQV = m.item("DoLoadArchFromQV", QStringLiteral("Скачать исходники из ЧПУ"));
    hideAndDisable(DoLoadArchFromQV);
    DoLoadArchFromQV->setStatusTip(QStringLiteral("Скачать архив из папки ROOT на ЧПУ."));
    SettingFTP = m.item("SettingFTP", QStringLiteral("Настройка FTP"));
    SettingFTP->setStatusTip(QStringLiteral("Настройка ФТП-сервера для подключения к ЧПУ."));
    m.separator();
    MaxSpeedMenu = m.item("MaxSpeedMenu", QStringLiteral("Расчет скорости при максимальном задании"));
  }

  // Built without entries and hidden at once; the bar keeps its place between N59 and Window1.
  Configuration1 = topMenu("Configuration1", QStringLiteral("&Конфигурация"));
  hideAndDisable(Configuration1->menuAction());

  Window1 = topMenu("Window1", QStringLiteral("&Окна"));
  {
    MenuBuilder m(Window1);
    m.item("WindowCascadeItem", WindowCascade1);
    m.item("WindowTileHorizontalItem", WindowTileHorizontal1);
    m.item("WindowTileVerticalItem", WindowTileVertical1);
    m.item("WindowMinimizeAllItem", WindowMinimizeAll1);
    m.item("WindowArrangeAllItem", WindowArrangeAll1);
    m.separator(false);
    hideAndDisable(m.item("ShowListWindow1", ShowListWindowAction));
  }

  Help1 = topMenu("Help1", QStringLiteral("&Помощь"));
  {
    MenuBuilder m(Help1);
    m.item("HelpContents1", HelpContenstAction);
  }

  DEBUGMENU1 = topMenu("DEBUGMENU1", QStringLiteral("DEBUG MENU"));
  // Hidden but not disabled, unlike Configuration1: making this menuAction() visible again is
  // enough to bring the menu back with its entries.
  DEBUGMENU1->menuAction()->setVisible(false);
  {
    MenuBuilder m(DEBUGMENU1);
    QVCANewKOI8R1 = m.item("QVCANewKOI8R1", QStringLiteral("QVCA New KOI8R"));
    QVCAUTF81 = m.item("QVCAUTF81", QStringLiteral("QVCA UTF8"));
    INI1 = m.item("INI1", QStringLiteral("Создать INI"));
    HelpPLC1 = m.item("HelpPLC1", QStringLiteral("HelpPLC"));
    QVCASTM1 = m.item("QVCASTM1", QStringLiteral("QVCA->STM"));
    m.item("Test1", QStringLiteral("Test-1"));
  }
}
