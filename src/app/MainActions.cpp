// The action list of the frame: one table, in the list's order.
#include "app/Main.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Builds the frame's QAction objects from one constant table and stores each pointer in the
// TMainForm member its row names. CreateActions walks the rows once: the texts become caption,
// hints and shortcut, and the flag bits decide how the action starts, enabled or not and visible
// or not. registersShortcut then settles which keys the frame itself answers. CreateActions has to
// run before ConnectFileCommands and ConnectArchiveCommands, since both hand these members to
// connect. The enabled states set here are only starting values; UpdateWindowActions and
// AllZoomUpdate change many of them as windows come and go.
enum Flags : unsigned {
  None = 0,
  NoHandler = 1,      // runs nothing; disabled, as an action without a handler is
  StartDisabled = 2,  // its enabling rule is false while no project and no window is open
  // In the table this bit comes together with NoHandler, as in RedoAction. By itself it only
  // affects visibility; the disabled state and the missing key come from the other bit.
  Hidden = 4,
};

// One row of the table. Rows are filled by position, so a new or moved field means editing every
// row, and since name and category have the same type, swapping them would still compile.
struct ActionSpec {
  // A pointer to member, not a QAction pointer: the table is constant and shared, while the
  // actions exist only once a frame has created them. CreateActions applies it to its own object.
  QAction* TMainForm::*member;
  // Becomes the action's object name, so it must stay plain Latin-1 text; in the table it matches
  // the member's name.
  const char* name;
  const char* category;
  // UTF-16 text in which "&" marks the mnemonic letter. It may be empty, as for MoveFileUp, which
  // is described by its hint alone.
  const char16_t* caption;
  // Key text as QKeySequence parses it, for example "Shift+Ctrl+F11". An empty string means no
  // shortcut; a null pointer is not allowed, because the first character is read without a check.
  const char* shortcut;
  const char16_t* hint;  // "short|long" or one text
  // A combination of Flags bits: RedoAction has NoHandler | Hidden, which is 1 + 4 = 5.
  unsigned flags;
};

// clang-format off
const ActionSpec kActions[] = {
  {&TMainForm::FileNew1, "FileNew1", "File", u"&Новый", "Ctrl+N", u"Новый|Создать новый файл", None},
  {&TMainForm::FileOpen1, "FileOpen1", "File", u"Открыть", "Ctrl+O", u"Открыть|Открыть файл", None},
  {&TMainForm::FileClose1, "FileClose1", "File", u"Закрыть", "", u"Закрыть|Закрыть текущий файл", StartDisabled},
  {&TMainForm::FileSave1, "FileSave1", "File", u"Сохранить", "Ctrl+S", u"Сохранить|Сохранить текущий файл", StartDisabled},
  {&TMainForm::FileSaveAs1, "FileSaveAs1", "File", u"Сохранить как", "", u"Сохранить как|Сохранить текущий файл с новым именем", StartDisabled},
  {&TMainForm::FileExit1, "FileExit1", "File", u"&Выход", "Alt+F4", u"Выход|Выход из программы", None},
  {&TMainForm::CutAction, "CutAction", "Edit", u"&Вырезать", "Ctrl+X", u"Вырезать|Вырезать помеченные и положить в клипбоард", StartDisabled},
  {&TMainForm::CopyAction, "CopyAction", "Edit", u"&Копировать", "Ctrl+C", u"Копировать|Копировать выделенные и положить в клипбоард", StartDisabled},
  {&TMainForm::PasteAction, "PasteAction", "Edit", u"В&ставить", "Ctrl+V", u"Вставить|Вставить из клипбоарда", StartDisabled},
  {&TMainForm::WindowCascade1, "WindowCascade1", "Window", u"Каскадом", "", u"", None},
  {&TMainForm::WindowTileHorizontal1, "WindowTileHorizontal1", "Window", u"Горизонтально", "", u"Расположить горизонтально", None},
  {&TMainForm::WindowTileVertical1, "WindowTileVertical1", "Window", u"Вертикально", "", u"Расположить вертикально", None},
  {&TMainForm::WindowMinimizeAll1, "WindowMinimizeAll1", "Window", u"Минимизировать все", "", u"", None},
  {&TMainForm::WindowArrangeAll1, "WindowArrangeAll1", "Window", u"Расположить все", "", u"Раскрыть все", None},
  {&TMainForm::HelpAbout1, "HelpAbout1", "Help", u"О программе...", "", u"О программе|Показывается информация о программе", None},
  {&TMainForm::SelectAction, "SelectAction", "ModeAction", u"Выбор", "M", u"Манипуляция элементами", None},
  {&TMainForm::ZoomAction, "ZoomAction", "ZoomAction", u"ZoomAction", "", u"", NoHandler},
  {&TMainForm::DeviceAction, "DeviceAction", "ModeAction", u"Устройство", "E", u"Вставка элемента", None},
  {&TMainForm::WireAction, "WireAction", "ModeAction", u"Связь", "W", u"Связь между элементами", None},
  {&TMainForm::PinAction, "PinAction", "ModeAction", u"Вывод драйвера", "I", u"Вывод устройства", None},
  {&TMainForm::RedrawAction, "RedrawAction", "ModeAction", u"Перерисовать", "F5", u"Перерисовка|Перерисовка схемы", None},
  {&TMainForm::LineAction, "LineAction", "ToolAction", u"LineAction", "", u"", NoHandler},
  {&TMainForm::CircleAction, "CircleAction", "ToolAction", u"CircleAction", "", u"", NoHandler},
  {&TMainForm::RectangleAction, "RectangleAction", "ToolAction", u"RectangleAction", "", u"", NoHandler},
  {&TMainForm::TextAction, "TextAction", "ToolAction", u"TextAction", "", u"", NoHandler},
  {&TMainForm::DeleteAction, "DeleteAction", "Edit", u"Удалить", "Del", u"Удаление помеченного элемента", StartDisabled},
  {&TMainForm::EscAction, "EscAction", "ModeAction", u"Отмена", "Esc", u"Отмена предыдущего действия", NoHandler},
  {&TMainForm::StandartDeviceAction, "StandartDeviceAction", "ModeAction", u"StandartDeviceAction", "", u"", NoHandler},
  {&TMainForm::InOutDeviceAction, "InOutDeviceAction", "ModeAction", u"Вывод драйвера", "", u"", NoHandler},
  {&TMainForm::TypeAction, "TypeAction", "DriveAction", u"Типы драйверов", "", u"Типы драйверов", None},
  {&TMainForm::DragAction, "DragAction", "ModeAction", u"Растянуть", "D", u"Растянуть связь", NoHandler},
  {&TMainForm::OpenProjectAction, "OpenProjectAction", "Project", u"Открыть проект", "", u"Открыть существующий проект", None},
  {&TMainForm::NewProjectAction, "NewProjectAction", "Project", u"Новый проект", "", u"", NoHandler},
  {&TMainForm::CloseProjectAction, "CloseProjectAction", "Project", u"Закрыть проект", "", u"Закрыть проект", StartDisabled},
  {&TMainForm::InsertFileAction, "InsertFileAction", "Project", u"Добавить файл", "Shift+F11", u"Добавить файл в проект", StartDisabled},
  {&TMainForm::DeleteFileAction, "DeleteFileAction", "Project", u"Удалить файл", "", u"Удалить файл из проекта", StartDisabled},
  {&TMainForm::ExportAction, "ExportAction", "Export", u"Создать файлы", "Ctrl+F9", u"Експортировать схемы в специализированные файлы", StartDisabled},
  {&TMainForm::SaveProjectAction, "SaveProjectAction", "Project", u"Сохранить проект", "Ctrl+Alt+S", u"Сохранить проект", StartDisabled},
  {&TMainForm::ShowFileExportAction, "ShowFileExportAction", "Export", u"Показать временные файлы", "", u"Показать временные файлы", None},
  {&TMainForm::ActivateFileProjectAction, "ActivateFileProjectAction", "Project", u"Открыть файл", "", u"Открыть файл проекта", StartDisabled},
  {&TMainForm::MoveLinkAction, "MoveLinkAction", "ModeAction", u"Переместить связь", "", u"Переместить связь", None},
  {&TMainForm::PropertyAction, "PropertyAction", "ModeAction", u"Свойства", "Alt+Return", u"", NoHandler},
  {&TMainForm::ListElementAction, "ListElementAction", "ModeAction", u"Элементы схемы", "F2", u"Список используемых элементов", StartDisabled},
  {&TMainForm::CheckConnectivityAction, "CheckConnectivityAction", "Work", u"Соединения", "", u"Проверить на соединения все связи", None},
  {&TMainForm::ChangeZoomAction, "ChangeZoomAction", "ModeAction", u"Масштаб", "", u"", NoHandler},
  {&TMainForm::ZoomInAction, "ZoomInAction", "ZoomAction", u"Масштаб +", "", u"", StartDisabled},
  {&TMainForm::ZoomOutAction, "ZoomOutAction", "ZoomAction", u"Масштаб -", "", u"", StartDisabled},
  {&TMainForm::PrintSchemAction, "PrintSchemAction", "Print", u"Печать", "", u"Вывод на печать схемы", StartDisabled},
  {&TMainForm::UndoAction, "UndoAction", "Edit", u"&Отменить", "Ctrl+Z", u"", None},
  {&TMainForm::RedoAction, "RedoAction", "Edit", u"Вернуть", "Shift+Ctrl+Z", u"", NoHandler | Hidden},
  {&TMainForm::HelpContenstAction, "HelpContenstAction", "Help", u"Помощь по PLC", "F1", u"Помощь", None},
  {&TMainForm::PrintElementAction, "PrintElementAction", "Print", u"Печать элементов", "", u"Вывод на печать описание элементов", StartDisabled},
  {&TMainForm::PreviewAction, "PreviewAction", "Print", u"Просмотр", "", u"", StartDisabled},
  {&TMainForm::ConnectAction, "ConnectAction", "ModeAction", u"Соединитель", "", u"Связь между схемами", None},
  {&TMainForm::FlipHorAction, "FlipHorAction", "Flip", u"Отобразить гор.", "F", u"", StartDisabled},
  {&TMainForm::FlipVerAction, "FlipVerAction", "Flip", u"Отобразить верт.", "F", u"", NoHandler | Hidden},
  {&TMainForm::ZoomNormalAction, "ZoomNormalAction", "ZoomAction", u"Нормальный размер", "", u"", StartDisabled},
  {&TMainForm::ZoomMaxAction, "ZoomMaxAction", "ZoomAction", u"Максимальный размер", "", u"", StartDisabled},
  {&TMainForm::OptionProjectAction, "OptionProjectAction", "Project", u"Свойства", "Shift+Ctrl+F11", u"Изменение настроек проекта", StartDisabled},
  {&TMainForm::ShowErrorAction, "ShowErrorAction", "Export", u"Ошибки", "", u"", StartDisabled},
  {&TMainForm::ShowListWindowAction, "ShowListWindowAction", "Window", u"Список окон", "Alt+0", u"Показать список окон", NoHandler | Hidden},
  {&TMainForm::ManagerWindowChange, "ManagerWindowChange", "Project", u"Менеджер проекта", "", u"", None},
  {&TMainForm::ConfigAction, "ConfigAction", "Config", u"Настройка", "", u"", None},
  {&TMainForm::MoveFileUp, "MoveFileUp", "Project", u"", "", u"Переместить схему вверх", StartDisabled},
  {&TMainForm::MoveFileDown, "MoveFileDown", "Project", u"", "", u"Переместить файл схемы вниз", StartDisabled},
  {&TMainForm::ExportSchemeAction, "ExportSchemeAction", "Export", u"ExportSchemeAction", "F8", u"Транслировать активную схему для отладки", StartDisabled},
  {&TMainForm::FindAction, "FindAction", "Find", u"Найти сигнал", "F3", u"Найти сигнал по имени", None},
  {&TMainForm::SymbolAction, "SymbolAction", "ModeAction", u"SymbolAction", "", u"Упаковка", None},
  {&TMainForm::ExportCaseAction, "ExportCaseAction", "Export", u"ExportCase", "", u"", NoHandler},
  {&TMainForm::FSMAction, "FSMAction", "ModeAction", u"", "", u"Машина состояний", None},
  {&TMainForm::InsertDocFileAction, "InsertDocFileAction", "Project", u"Добвить док", "", u"Добавить док в проект", StartDisabled},
  {&TMainForm::ZipAction, "ZipAction", "Project", u"Запаковать", "", u"", StartDisabled},
  {&TMainForm::UnZipAction, "UnZipAction", "Project", u"Распаковать проект", "", u"", None},
  {&TMainForm::AddSignalsToDebugAction, "AddSignalsToDebugAction", "Export", u"Добавить сигналы в отладчик", "Ctrl+D", u"", None},
  {&TMainForm::Action1, "Action1", "", u"Action1", "", u"", NoHandler},
  {&TMainForm::AddFileShem, "AddFileShem", "File", u"Добавить схему в проект", "", u"Добавить|Добавить файл-схему.", None},
  {&TMainForm::CheckProgektDir, "CheckProgektDir", "Project", u"Проверить директории", "", u"Проверка и исправление текущей директории проекта.", StartDisabled},
};
// clang-format on

// Actions whose shortcut another entry owns: "&Новый" (Ctrl+N) of the menu
// runs the new-scheme command, and the vertical flip (F) is not reachable.
bool registersShortcut(const ActionSpec& spec)
{
  // Such rows may still carry a key, as EscAction does with "Esc". Keeping them off the frame also
  // leaves "F" with one owner, since FlipHorAction and FlipVerAction both name it.
  if (spec.flags & NoHandler)
    return false;
  // FileNew1 has a handler and starts enabled, so no flag can single it out and it is recognised
  // by its member pointer. If the frame registered it too, Ctrl+N would have two owners, and Qt
  // triggers neither action when a shortcut is ambiguous.
  return spec.member != &TMainForm::FileNew1;
}

}  // namespace

// Meant to run once per frame. A second run would create a second set of actions and repoint the
// members, while the first set stayed alive as children of the frame with its connections.
void TMainForm::CreateActions()
{
  // The frame's child list and its own list of registered actions follow the row order, so moving
  // a row changes both.
  for (const ActionSpec& spec : kActions) {
    // The frame is the parent and deletes the actions, so the members are plain pointers that
    // nobody else should delete. The caption is read up to its terminating zero.
    auto* action = new QAction(QString::fromUtf16(spec.caption), this);
    action->setObjectName(QLatin1String(spec.name));
    // QAction has no category of its own, so this creates a dynamic property, to be read back with
    // property("category"). Action1 gets an empty one.
    action->setProperty("category", QLatin1String(spec.category));
    const QString hint = QString::fromUtf16(spec.hint);
    // Without a hint the tool tip is left unset, and Qt then falls back to the action's text:
    // UndoAction shows its caption without the "&".
    if (!hint.isEmpty()) {
      // Takes the text before the first bar: "Новый|Создать новый файл" gives "Новый". A hint
      // without a bar, such as "Вставка элемента", is used whole.
      action->setToolTip(hint.section(u'|', 0, 0));
      // The status tip keeps the full hint, bar included, so code that reads it gets both parts.
      action->setStatusTip(hint);
    }
    // The test reads the first character, which is the terminating zero for an empty string. The
    // key is set even on actions the frame does not register, so FileNew1 still carries Ctrl+N.
    if (*spec.shortcut)
      action->setShortcut(QKeySequence(QLatin1String(spec.shortcut)));
    // Either bit is enough to start disabled. The mask is 1 | 2 = 3, so flags 0 give enabled,
    // while 2 (FileSave1) and 5 (RedoAction) give disabled.
    action->setEnabled(!(spec.flags & (NoHandler | StartDisabled)));
    // Tested apart from the enabled state: flags 5 contain bit 4 and hide RedoAction, while flags
    // 1 leave ZoomAction visible but disabled.
    action->setVisible(!(spec.flags & Hidden));
    // An action's key works while the frame is the active window; menu items
    // and toolbar buttons only show it.
    if (*spec.shortcut && registersShortcut(spec))
      addAction(action);
    // From here on the member can be used. An action needs both a member in TMainForm and a row in
    // the table; without the row nothing here sets its pointer.
    this->*spec.member = action;
  }
}
