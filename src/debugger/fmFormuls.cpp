/*
 * Runs the dialog in which the user writes a level formula such as "3H2L" for an input signal and
 * stores it in the timing-diagram window. Opening it copies that window's formulas into the list
 * and collects the signals on offer; OK checks the text, parses it and hands the record over
 * without closing the dialog. The list rows, m_lines and the stored formulas share one numbering,
 * so an addition or a deletion has to reach all three at the same index. A change of the signal
 * field blanks the formula field, hence code that fills both sets the signal first.
 */
#include "debugger/fmFormuls.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/Formulas.h"
#include "debugger/GrRows.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "platform/ClampSpinBox.h"
#include "platform/EnterKey.h"
#include "platform/Ui.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The destructor resets this pointer, so a test against null tells whether the dialog still
// exists.
TfmFormuls* fmFormuls = nullptr;

namespace {

// The narrow width has to hold the controls and the layout's side margins: 290 + 8 + 8 = 306,
// which fits in 315. Widening the controls or the margins means raising it too.
constexpr int kWideWidth = 600;
constexpr int kNarrowWidth = 315;
constexpr int kControlsWidth = 290;

// Button3's text doubles as the record of whether the list is shown, since Button3Click compares
// it with this string. The two captions must therefore stay different.
const QString kShowList = QStringLiteral("Просмотр  >>");
const QString kHideList = QStringLiteral("Просмотр  <<");

// The pictures of the two speed buttons: a rising and a falling edge.
QIcon edgeIcon(bool rising)
{
  QPixmap pixmap(20, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(0, 128, 0), 2));
  // Pixel rows count downwards, so the low level has the larger number. A rising edge runs along
  // row 13 to column 10, climbs to row 3 and goes on to column 19.
  const int low = 13, high = 3;
  const int from = rising ? low : high, to = rising ? high : low;
  painter.drawLine(1, from, 10, from);
  painter.drawLine(10, from, 10, to);
  painter.drawLine(10, to, 19, to);
  return QIcon(pixmap);
}

// The hint holds two texts parted by a bar: the first becomes the tool tip, the rest the status
// tip. Without a bar the status tip is set empty.
void setHint(QWidget* widget, const QString& hint)
{
  widget->setToolTip(hint.section(u'|', 0, 0));
  widget->setStatusTip(hint.section(u'|', 1));
}

QString listLine(const QString& name, const QString& text)
{
  return name + QStringLiteral(" - ") + text;
}

}  // namespace

TfmFormuls::TfmFormuls(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmFormuls"));
  setWindowTitle(QStringLiteral("Выберите сигнал и введите формулу"));

  ComboBoxSignal = new QComboBox(this);
  ComboBoxSignal->setObjectName(QStringLiteral("ComboBoxSignal"));
  ComboBoxSignal->setEditable(true);
  // Text typed into the field is not added to the drop-down, which keeps just the entries FormShow
  // put there.
  ComboBoxSignal->setInsertPolicy(QComboBox::NoInsert);
  // No default button here: Enter presses none, and leaves the text as shown.
  EnterKey::passOn(*ComboBoxSignal);
  ComboBoxFormula = new QComboBox(this);
  ComboBoxFormula->setObjectName(QStringLiteral("ComboBoxFormula"));
  ComboBoxFormula->setEditable(true);
  ComboBoxFormula->setInsertPolicy(QComboBox::NoInsert);
  EnterKey::passOn(*ComboBoxFormula);

  // The range 1 to 1000 limits what the edge buttons append; a number typed straight into the
  // formula field is not bound by it.
  JvSpinEditTime = new ClampSpinBox(this, 1, 1000);
  JvSpinEditTime->setObjectName(QStringLiteral("JvSpinEditTime"));
  JvSpinEditTime->setValue(1);
  JvSpinEditTime->setToolTip(QStringLiteral("Периоды таймера."));
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setIcon(edgeIcon(true));
  SpeedButton1->setToolTip(QStringLiteral("Переход из 0 -> 1."));
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setIcon(edgeIcon(false));
  SpeedButton2->setToolTip(QStringLiteral("Переход из 1 -> 0."));

  BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  setHint(BitBtn3, QStringLiteral("Добавить формулу|Добавить формулу к выбранному сигналу"));
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // it. That is why the other push buttons below switch it off as well.
  BitBtn3->setAutoDefault(false);
  btDeleteFormula = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this);
  btDeleteFormula->setObjectName(QStringLiteral("btDeleteFormula"));
  setHint(btDeleteFormula, QStringLiteral("Удалить формулу|Удалить выбранную формулу "));
  btDeleteFormula->setAutoDefault(false);
  Button3 = new QPushButton(kHideList, this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setAutoDefault(false);
  btHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btHelp->setAutoDefault(false);
  btExit = new QPushButton(QStringLiteral("Выход"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btExit->setAutoDefault(false);
  HelpAction = new QAction(QStringLiteral("Помощь"), this);
  HelpAction->setObjectName(QStringLiteral("HelpAction"));
  HelpAction->setShortcut(QKeySequence(Qt::Key_F1));
  HelpAction->setShortcutContext(Qt::WindowShortcut);
  // The F1 shortcut works only once the action belongs to a widget; creating it with the dialog as
  // parent is not enough.
  addAction(HelpAction);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* periods = new QHBoxLayout;
  periods->addWidget(JvSpinEditTime, 1);
  periods->addWidget(SpeedButton1);
  periods->addWidget(SpeedButton2);
  auto* edit = new QHBoxLayout;
  edit->addWidget(BitBtn3);
  edit->addWidget(btDeleteFormula);
  edit->addStretch(1);
  edit->addWidget(Button3);
  auto* close = new QHBoxLayout;
  close->addStretch(1);
  close->addWidget(btHelp);
  close->addWidget(btExit);
  auto* controls = new QVBoxLayout;
  controls->addWidget(ComboBoxSignal);
  controls->addWidget(ComboBoxFormula);
  controls->addLayout(periods);
  controls->addLayout(edit);
  controls->addStretch(1);
  controls->addLayout(close);
  auto* controlsBox = new QWidget(this);
  controlsBox->setObjectName(QStringLiteral("Controls"));
  controlsBox->setLayout(controls);
  controls->setContentsMargins(0, 0, 0, 0);
  controlsBox->setFixedWidth(kControlsWidth);
  auto* all = new QHBoxLayout(this);
  all->setContentsMargins(8, 8, 8, 8);
  all->addWidget(controlsBox);
  all->addWidget(ListBox1, 1);

  connect(SpeedButton1, &QToolButton::clicked, this, &TfmFormuls::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TfmFormuls::SpeedButton2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TfmFormuls::BitBtn3Click);
  connect(btDeleteFormula, &QPushButton::clicked, this, &TfmFormuls::btDeleteFormulaClick);
  connect(Button3, &QPushButton::clicked, this, &TfmFormuls::Button3Click);
  connect(btExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, &TfmFormuls::HelpActionExecute);
  connect(HelpAction, &QAction::triggered, this, &TfmFormuls::HelpActionExecute);
  // Kept beside the selection signal below: clicking a row that is already highlighted changes no
  // selection, yet should fill the fields again.
  connect(ListBox1, &QListWidget::itemClicked, this, &TfmFormuls::ListBox1Click);
  // The arrow keys move the highlight as a click does; the fields follow it,
  // so that the delete button removes the formula they show.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TfmFormuls::ListBox1Click);
  connect(ComboBoxSignal, &QComboBox::currentTextChanged, this, &TfmFormuls::SignalChange);
  resize(kWideWidth, 220);
}

TfmFormuls::~TfmFormuls()
{
  // Another dialog may have taken over the global pointer, and that one must not be cleared.
  if (fmFormuls == this) fmFormuls = nullptr;
}

// The lists live for one run of the dialog: they are filled afresh before it and dropped after it,
// however it was ended.
void TfmFormuls::Execute()
{
  FormShow();
  Ui::execDialog(*this);
  FormClose();
}

void TfmFormuls::FormShow()
{
  // Refilling the signal box changes its text, and each change would otherwise call SignalChange.
  const QSignalBlocker blocker(ComboBoxSignal);
  ShowList(true);
  // Emptied before the list, so that a selection change raised by clearing the widget finds no
  // line in ListBox1Click and leaves the fields alone.
  m_lines.clear();
  ListBox1->clear();
  m_offered.clear();
  ComboBoxFormula->clear();
  if (TTimersForm* timers = TimersForm) {
    const FormulaRecords& formulas = timers->Formulas();
    for (int i = 0; i < formulas.Count(); ++i) {
      m_lines.append(formulas[i].SignalName + u'=' + formulas[i].Text);
      ListBox1->addItem(listLine(formulas[i].SignalName, formulas[i].Text));
    }
    ComboBoxFormula->addItems(timers->FormulaHistory);
    // The signals come from one source: the debugger window's inputs while it is visible,
    // otherwise the diagram's input rows in use. With neither window nothing is offered, and OK
    // refuses every name.
    if (!(fmDebug && fmDebug->isVisible())) {
      for (int i = 0; i < timers->InputRowsInUse(); ++i) m_offered.append(timers->InputRow(i)->SignalName());
    }
  }
  if (fmDebug && fmDebug->isVisible()) {
    for (int i = 0; i < fmDebug->in_signal->count(); ++i) m_offered.append(fmDebug->in_signal->item(i)->text());
  }
  // Adding items to an empty combo box selects the first one, so the text is blanked after the
  // filling. The signal box below needs the same.
  ComboBoxFormula->setEditText(QString());
  ComboBoxSignal->clear();
  ComboBoxSignal->addItems(m_offered);
  ComboBoxSignal->setCurrentIndex(-1);
  ComboBoxSignal->setEditText(QString());
}

void TfmFormuls::FormClose()
{
  const QSignalBlocker blocker(ComboBoxSignal);
  m_lines.clear();
  ListBox1->clear();
  m_offered.clear();
  ComboBoxSignal->clear();
}

void TfmFormuls::ShowList(bool shown)
{
  ListBox1->setVisible(shown);
  Button3->setText(shown ? kHideList : kShowList);
  // The narrow width is below what the layout allowed with the list.
  layout()->activate();
  resize(shown ? kWideWidth : kNarrowWidth, height());
}

void TfmFormuls::Button3Click()
{
  ShowList(Button3->text() == kShowList);
}

// Adds one segment to the end of the text: with "3H" in the field and 2 in the spin box, the
// falling-edge button gives "3H2L".
void TfmFormuls::AppendSegment(QChar level)
{
  ComboBoxFormula->setEditText(ComboBoxFormula->currentText() + QString::number(JvSpinEditTime->takenValue()) + level);
}

void TfmFormuls::SpeedButton1Click()
{
  AppendSegment(u'H');
}

void TfmFormuls::SpeedButton2Click()
{
  AppendSegment(u'L');
}

int TfmFormuls::FindFormula() const
{
  return TimersForm ? TimersForm->Formulas().IndexOf(ComboBoxSignal->currentText()) : -1;
}

// Returns true only for a text accepted as it stands. Otherwise the text as TrimInvalidTail left
// it goes back into the field and the user is told why; nothing is stored until OK is pressed
// again, so a shortened formula is seen before it is used.
bool TfmFormuls::CheckBeforeAdd(QString& text)
{
  const Check check = TrimInvalidTail(text);
  if (check == Check::Ok) return true;
  ComboBoxFormula->setEditText(text);
  switch (check) {
    case Check::NoLevel:
    case Check::LeadingLevel:
      Ui::showMessage(
          QStringLiteral("Формула состоит из отрезков: число периодов таймера и буква H (уровень 1) "
                         "или L (уровень 0), например 3H2L."));
      break;
    case Check::BadSegment:
      Ui::showMessage(
          QStringLiteral("Перед буквой H или L допустимы только цифры.\n"
                         "Формула обрезана после последнего правильного отрезка."));
      break;
    case Check::TrailingNumber:
      Ui::showMessage(
          QStringLiteral("После числа в конце формулы нет буквы H или L.\n"
                         "Формула обрезана после последнего правильного отрезка."));
      break;
    case Check::TooLong:
      Ui::showMessage(
          QStringLiteral("Отрезок формулы не может быть длиннее 2147483647 периодов.\n"
                         "Формула обрезана после последнего правильного отрезка."));
      break;
    case Check::AllZero:
      Ui::showMessage(
          QStringLiteral("Все отрезки формулы нулевой длины: задайте хотя бы один отрезок "
                         "длиной от 1 периода."));
      break;
    case Check::Ok:
      break;
  }
  return false;
}

void TfmFormuls::BitBtn3Click()
{
  TTimersForm* timers = TimersForm;
  const QString name = ComboBoxSignal->currentText();
  // The field is editable, so the name may be anything; only an exact match with an offered signal
  // passes.
  if (name.isEmpty() || !m_offered.contains(name)) {
    Ui::showMessage(QStringLiteral("Выберите сигнал из списка входных сигналов."));
    return;
  }
  QString text = ComboBoxFormula->currentText();
  if (!CheckBeforeAdd(text) || !timers) return;
  // A full table still accepts a new formula for a signal that already has one, because that
  // replaces a record instead of adding one.
  if (FindFormula() < 0 && timers->Formulas().IsFull()) {
    Ui::showMessage(
        QStringLiteral("Формулы можно задать не более чем для %1 сигналов.").arg(FormulaRecords::kMaxRecords));
    return;
  }
  FormulStr formula;
  formula.SignalName = name;
  formula.Segment = 0;
  formula.Elapsed = 1;
  ParseFormula(text, formula);
  // The text stored and listed is rebuilt from the parsed record, not copied from the field, so it
  // matches what was parsed.
  formula.Text = formula.RebuiltText();
  const int index = timers->PutFormula(formula);
  if (index < 0) return;
  const QString line = name + u'=' + formula.Text;
  // An index within the lines means a replaced formula, one past them a new one: with two lines,
  // index 1 rewrites the second and index 2 appends a third.
  if (index < m_lines.size()) {
    m_lines[index] = line;
    ListBox1->item(index)->setText(listLine(name, formula.Text));
  } else {
    m_lines.append(line);
    ListBox1->addItem(listLine(name, formula.Text));
  }
}

void TfmFormuls::btDeleteFormulaClick()
{
  const int row = ListBox1->currentRow();
  // The current row can be unselected, and then nothing on screen marks what would be deleted.
  if (row < 0 || !ListBox1->item(row)->isSelected()) {
    Ui::showMessage(QStringLiteral("Для удаления \n выберите формулу в списке справа  >> "));
    return;
  }
  // The row number serves as the formula's index, which holds because FormShow and BitBtn3Click
  // keep the list in the stored order.
  if (TimersForm) TimersForm->DeleteFormula(row);
  if (row < m_lines.size()) m_lines.removeAt(row);
  // Taken while current, the item would hand the highlight on to the next
  // formula while the fields still show this one, and a second press would
  // delete that formula unseen. The list highlights none instead.
  ListBox1->setCurrentRow(-1);
  // takeItem hands over ownership of the item, so it has to be deleted here.
  delete ListBox1->takeItem(row);
}

void TfmFormuls::ListBox1Click()
{
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= m_lines.size() || !ListBox1->item(row)->isSelected()) return;
  const QString& line = m_lines[row];
  // Splitting at the last sign lets a signal name contain one: "A=B=3H2L" gives "A=B" and "3H2L".
  const qsizetype split = line.lastIndexOf(u'=');
  // The signal goes first: its change makes SignalChange blank the formula field, which would wipe
  // a formula set earlier.
  ComboBoxSignal->setEditText(line.left(split));
  ComboBoxFormula->setEditText(line.mid(split + 1));
}

// Runs for typed edits as well as choices from the drop-down, so a formula does not carry over
// from one signal to another.
void TfmFormuls::SignalChange()
{
  ComboBoxFormula->setEditText(QString());
}

void TfmFormuls::HelpActionExecute()
{
  DebuggerFrame().ShowHelp();
}
