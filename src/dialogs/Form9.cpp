/*
 * Edits a connector's signal name and comment, offering the names known to the drivers table. Each
 * showing refills the name list from the table while keeping what LoadFromElement put in the
 * fields. Typing a name clears the comment, and leaving the name or pressing Enter fetches the
 * comment of a known one. The apply and debugger buttons both pass through StoreName, which adds a
 * new name to the table or refuses it, before the dialog is accepted. The entity itself changes
 * only in ApplyToElement.
 */
#include "dialogs/Form9.h"

#include "dialogs/DialogServices.h"
#include "drivers/DriverDialogs.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/EnterKey.h"
#include "platform/Ui.h"
#include "platform/StoredName.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(QStringLiteral("Соединение"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = new QWidget(this);
  auto* form = new QFormLayout(TabSheet1);
  auto* nameRow = new QHBoxLayout;
  NameBox = new QComboBox(TabSheet1);
  NameBox->setObjectName(QStringLiteral("NameBox"));
  NameBox->setEditable(true);
  // Keeps Enter from adding the typed text to the list. StoreName takes a name missing from the
  // list as new, so the list must hold nothing that was merely typed.
  NameBox->setInsertPolicy(QComboBox::NoInsert);
  // The combo box takes the keys and the focus changes of its line edit
  // and hands them on by direct calls, past any filter on the line edit.
  NameBox->installEventFilter(this);
  EnterKey::passOn(*NameBox);
  nameRow->addWidget(NameBox, 1);
  btFind = new QPushButton(QStringLiteral("?"), TabSheet1);
  btFind->setObjectName(QStringLiteral("btFind"));
  // The side buttons must not become the default on focus, so that Enter keeps meaning apply.
  btFind->setAutoDefault(false);
  nameRow->addWidget(btFind);
  form->addRow(QStringLiteral("Имя"), nameRow);
  EditComment = new QLineEdit(TabSheet1);
  EditComment->setObjectName(QStringLiteral("EditComment"));
  form->addRow(EditComment);
  PageControl1->addTab(TabSheet1, QStringLiteral("Параметры"));
  layout->addWidget(PageControl1);

  auto* row = new QHBoxLayout;
  btAddToDebug = new QPushButton(QStringLiteral("В отладчик"), this);
  btAddToDebug->setObjectName(QStringLiteral("btAddToDebug"));
  btAddToDebug->setToolTip(QStringLiteral("Добавить вывод в отладчик"));
  btAddToDebug->setAutoDefault(false);
  row->addWidget(btAddToDebug);
  row->addStretch(1);
  Button3 = new QPushButton(QStringLiteral("Применить"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setDefault(true);
  Button4 = new QPushButton(QStringLiteral("Отменить"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setAutoDefault(false);
  row->addWidget(Button3);
  row->addWidget(Button4);
  layout->addLayout(row);

  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  connect(btAddToDebug, &QPushButton::clicked, this, [this] { btAddToDebugClick(); });
  connect(btFind, &QPushButton::clicked, this, [this] { btFindClick(); });
  resize(380, 170);
}

TForm9::~TForm9()
{
  if (Form9 == this)
    Form9 = nullptr;
}

int TForm9::ShowModal()
{
  return Ui::execDialog(*this);
}

void TForm9::LoadFromElement(Entitys::TEntity* connector)
{
  if (!connector)
    return;
  // Sets only the edit text; the list is filled later, when the dialog is shown.
  NameBox->setEditText(connector->Name);
  EditComment->setText(DialogKinds::connectorComment(*connector));
}

void TForm9::ApplyToElement(Entitys::TEntity* entity)
{
  if (!entity)
    return;
  entity->SetName(NameBox->currentText());
  DialogKinds::setConnectorComment(*entity, EditComment->text());
}

void TForm9::FormActivate()
{
  // Clearing the box also clears its edit text, so the loaded values are saved here and put back
  // after the refill.
  const QString name = NameBox->currentText();
  const QString comment = EditComment->text();
  PageControl1->setCurrentWidget(TabSheet1);
  NameBox->clear();
  // Without a table the list stays empty, and the name can still be typed.
  if (const TDriversInfo* table = MasterDriversInfo()) {
    QStringList names;
    table->GetVarBitList(names);
    NameBox->addItems(names);
  }
  // Also needed because filling an empty combo box makes its first item current, which would
  // replace the connector's name.
  NameBox->setEditText(name);
  EditComment->setText(comment);
  NameBox->setFocus();
  NameBox->lineEdit()->selectAll();
}

void TForm9::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormActivate();
}

namespace {

// A key that types into the name, as opposed to one that moves to another
// field or closes the dialog: passing through the name by Tab keeps the
// comment the user has just given a new name.
bool typesText(const QKeyEvent& key)
{
  switch (key.key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
    return false;
  default:
    // Arrows and bare modifier keys carry no text and so do not count as typing; Backspace does.
    return !key.text().isEmpty();
  }
}

}  // namespace

// Only watches: the event goes on to the base filter in every case, so the key still reaches the
// name box.
bool TForm9::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == NameBox && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (typesText(key))
      NameBoxKeyPress();
    else if (EnterKey::isEnter(key))
      NameBoxExit();  // Enter applies the dialog: the name's comment first, as leaving the name gives it
  } else if (watched == NameBox && event->type() == QEvent::FocusOut) {
    NameBoxExit();
  }
  return QDialog::eventFilter(watched, event);
}

void TForm9::NameBoxKeyPress()
{
  // The old comment belonged to the old name, and the first typed key makes that name obsolete.
  EditComment->clear();
}

void TForm9::NameBoxExit()
{
  const TDriversInfo* table = MasterDriversInfo();
  QString comment;
  // A name the table does not know leaves the comment field alone, so a comment written for a new
  // signal survives.
  if (table && table->GetVarBitComment(NameBox->currentText(), comment))
    EditComment->setText(comment);
}

// Brings the table in line with the typed name. False means the name was refused and the dialog
// must stay open. wasNew is set in every case, and updateComment matters only for a name already
// listed.
bool TForm9::StoreName(bool updateComment, bool& wasNew)
{
  TDriversInfo* table = MasterDriversInfo();
  const QString name = NameBox->currentText();
  // Compared exactly and by case: with "Start" in the list, "start" is new. The list stands in for
  // the table here, which holds because FormActivate filled it from there.
  wasNew = NameBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
  // With no table there is nothing to store, and the caller may go on; wasNew is then true for a
  // name missing from the empty list.
  if (!table)
    return true;
  if (wasNew) {
    // The table file keeps a connector signal under its name: one the file
    // would not give back as typed (or none) is refused with the reason, as
    // a full table refuses with its own message; the dialog stays open.
    if (!AcceptTableName(name, false, StoredName::Field::SignalName) || !table->AddVarBit(name, EditComment->text()))
      return false;
    // Keeps the list in step with the table, so the same name is not taken for new a second time.
    // The edit text is set again because adding to an empty box can change the current item.
    NameBox->addItem(name);
    NameBox->setEditText(name);
  } else if (updateComment) {
    table->SetVarBitComment(name, EditComment->text());
  }
  return true;
}

void TForm9::Button3Click()
{
  bool wasNew = false;
  // Passes true, so an edited comment of a known signal is saved to the table too.
  if (StoreName(true, wasNew))
    accept();
}

void TForm9::btAddToDebugClick()
{
  bool wasNew = false;
  // Passes false: sending a known signal to the debugger leaves its comment in the table as it
  // was.
  if (!StoreName(false, wasNew))
    return;
  const QString name = NameBox->currentText();
  // A signal added just now is not sent to the debugger; the user is told to translate the project
  // first.
  if (wasNew) {
    Ui::messageDlg(QStringLiteral(" Этого сигнала нет в файле данных.\n Необходимо транслировать проект"),
                   Ui::MsgType::Information, Ui::Yes);
  } else {
    int direction = 0;
    TSignalDirectionPrompt* prompt = SignalDirectionPrompt();
    // With no prompt installed the question counts as answered and direction 0 is used; a declined
    // prompt skips the debugger.
    const bool answered = !prompt || prompt->AskDirection(name, direction);
    if (answered) {
      if (TDriversDebugServices* debug = DriversDebugServices())
        debug->AddDebugSignal(name, direction);
    }
  }
  // Reached for new and known signals alike, and also after a declined prompt; only a refusal by
  // StoreName keeps the dialog open.
  accept();
}

void TForm9::btFindClick()
{
  // Searches for the text as typed, without storing it or closing the dialog.
  if (TDriversMainServices* main = DriversMainServices())
    main->FindSignal(NameBox->currentText());
}
