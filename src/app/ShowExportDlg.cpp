/*
 * Builds a dialog that shows one text file at a time from a combo box and searches in it. Execute
 * and FormActivate both go through ShowFiles, which remembers the folder, refills the combo box
 * and calls ComboBox1Change to read the chosen file into the viewer. The search keeps no state of
 * its own: the viewer's text cursor is both the last match and the place to go on from.
 */
#include "app/ShowExportDlg.h"

#include "app/Project.h"
#include "platform/Cp1251.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

TShowExportDlg* ShowExportDlg = nullptr;

namespace {

// The order matters: ShowFiles selects an entry of this list by its index. The names come from the
// settings module while it exists, otherwise from the built-in constants.
QStringList listFileNames()
{
  if (InitModule)
    return {InitModule->DriverTypeFile, InitModule->DriverFile, InitModule->SignalFile, InitModule->ElementFile};
  return {QString::fromUtf16(SharedConsts::DriverTypeFile), QString::fromUtf16(SharedConsts::DriverFile),
          QString::fromUtf16(SharedConsts::SignalFile), QString::fromUtf16(SharedConsts::ElementFile)};
}

}  // namespace

TShowExportDlg::TShowExportDlg(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("ShowExportDlg"));
  setWindowTitle(QStringLiteral("Промежуточные файлы трансляции"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(450, 370);

  Label1 = new QLabel(QStringLiteral("Файл"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  EditFind = new QLineEdit(this);
  EditFind->setObjectName(QStringLiteral("EditFind"));
  // A hint, not text: what the user types is the whole search.
  EditFind->setPlaceholderText(QStringLiteral("Введите имя связи"));
  Button1 = new QPushButton(QStringLiteral("Найти"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  RichEdit1 = new QPlainTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The list files line their fields up in columns.
  RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setPlainText(QStringLiteral("Отображает после компиляции проекта."));
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  OKBtn = new QPushButton(QStringLiteral("Закрыть"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // Hidden and disabled, so the dialog is left through OKBtn or Escape.
  CancelBtn->hide();
  CancelBtn->setEnabled(false);

  PopupMenuExport = new QMenu(this);
  PopupMenuExport->setObjectName(QStringLiteral("PopupMenuExport"));
  CopyMenu = PopupMenuExport->addAction(QStringLiteral("Копировать"));
  CopyMenu->setObjectName(QStringLiteral("CopyMenu"));
  CopyMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  CopyToFind = PopupMenuExport->addAction(QStringLiteral("Вставить в поиск"));
  CopyToFind->setObjectName(QStringLiteral("CopyToFind"));
  CopyToFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* action : {CopyMenu, CopyToFind}) {
    // The shortcuts work only while the widget holding the action has the focus, so Ctrl+V in
    // EditFind still pastes there. Adding the actions to RichEdit1 is what lets them fire without
    // the menu being open.
    action->setShortcutContext(Qt::WidgetShortcut);
    RichEdit1->addAction(action);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(ComboBox1, 1);
  top->addWidget(EditFind, 1);
  top->addWidget(Button1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(RichEdit1, 1);
  layout->addLayout(bottom);
  resize(640, 480);

  // The activated signal comes from the user's choice only, not from setCurrentIndex, which is why
  // ShowFiles calls ComboBox1Change itself.
  connect(ComboBox1, &QComboBox::activated, this, &TShowExportDlg::ComboBox1Change);
  connect(Button1, &QPushButton::clicked, this, &TShowExportDlg::Button1Click);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(CopyMenu, &QAction::triggered, this, &TShowExportDlg::CopyMenuClick);
  connect(CopyToFind, &QAction::triggered, this, &TShowExportDlg::CopyToFindClick);
  // A scroll area reports the click in the coordinates of its viewport, so the viewport does the
  // mapping to the screen.
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuExport->popup(RichEdit1->viewport()->mapToGlobal(at)); });
}

int TShowExportDlg::Execute(const TProject& project, const QString& logPath)
{
  // Centre minus half the size gives the top left corner: a 640 × 480 dialog on an available area
  // of 1920 × 1040 at the origin moves to (640, 280).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  ShowFiles(project.GetProjectDir(), logPath);
  return Ui::execDialog(*this);
}

void TShowExportDlg::FormActivate(const QString& projectDir)
{
  ShowFiles(projectDir, QString());
}

void TShowExportDlg::ShowFiles(const QString& projectDir, const QString& logPath)
{
  m_projectDir = projectDir;
  {
    // Listeners of the combo box hear nothing of the half-filled list; the inner scope ends the
    // silence before the file is loaded.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(listFileNames());
    // Index 3 is the element file, the last name from listFileNames.
    ComboBox1->setCurrentIndex(3);
    if (!logPath.isEmpty()) {
      // The entry shows the bare file name and carries the full path as its data. With the four
      // list files before it, the log becomes index 4.
      ComboBox1->addItem(QFileInfo(logPath).fileName(), logPath);
      ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    }
  }
  ComboBox1Change();
}

void TShowExportDlg::ComboBox1Change()
{
  const QString name = ComboBox1->currentText();
  // Empty for the list files, which are then looked up in the project folder; the log's own path
  // is used as it stands.
  const QString full = ComboBox1->currentData().toString();
  const QString path = WinPath::resolveExisting(full.isEmpty() ? WinPath::join(m_projectDir, name) : full);
  QFile file(path);
  // On failure only the notice appears, and the viewer keeps the text it had.
  if (name.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    SayNotFound(name);
    return;
  }
  QString text = Cp1251::decode(file.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  RichEdit1->setPlainText(text);
}

void TShowExportDlg::SayNotFound(const QString& name)
{
  Ui::showMessage(QStringLiteral("Файл ") + name + QStringLiteral(" не найден.\nПопробуйте сперва скомпилировать проект."));
}

void TShowExportDlg::Button1Click()
{
  // A repeated search starts one character after the occurrence it found.
  const QTextCursor at = RichEdit1->textCursor();
  // Searching "AA" in "AAA" finds position 0 and then, starting at 1, the overlapping match at 1.
  // Without a selection the search starts at the cursor.
  const int start = at.hasSelection() ? at.selectionStart() + 1 : at.position();
  const QString wanted = EditFind->text();
  // The search does not wrap round. After the last match the cursor stays on it, so further clicks
  // end in the same message until the user moves the cursor back; an empty search text ends there
  // too.
  const QTextCursor found =
      wanted.isEmpty() ? QTextCursor() : RichEdit1->document()->find(wanted, start, QTextDocument::FindCaseSensitively);
  if (found.isNull()) {
    Ui::showMessage(QStringLiteral("Поиск окончен."));
    return;
  }
  RichEdit1->setTextCursor(found);
  RichEdit1->setFocus();
  RichEdit1->ensureCursorVisible();
}

void TShowExportDlg::CopyMenuClick()
{
  RichEdit1->copy();
}

void TShowExportDlg::CopyToFindClick()
{
  // With nothing selected this empties EditFind.
  EditFind->setText(RichEdit1->textCursor().selectedText());
}

TShowExportDlg::~TShowExportDlg()
{
  // Another instance may be the registered one, so the global is cleared only when it points to
  // this dialog.
  if (ShowExportDlg == this)
    ShowExportDlg = nullptr;
}
