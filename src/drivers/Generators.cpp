/*
 * Builds three small dialogs that preview the names and bit numbers of signals from what the user
 * types. A caller fills the public widgets first; showing the dialog then takes over those values,
 * and later edits reach the same preview methods through Qt signals. Nothing here writes to a
 * driver table: the results stay in the widgets and in the name methods for the caller to read.
 * Each constructor registers its dialog in a global pointer if that is still null, and the
 * destructor clears the pointer if it names that dialog.
 */
#include "drivers/Generators.h"

#include "drivers/DriverDialogs.h"
#include "model/Driver.h"
#include "platform/ClampSpinBox.h"
#include "platform/StoredName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmMcommands* fmMcommands = nullptr;
TFormAddBit* FormAddBit = nullptr;
TFormAddParam* FormAddParam = nullptr;

namespace {

// The parent owns the new widget, so callers keep plain pointers. The object name is what
// findChild and style sheets look a widget up by.
template <class Widget>
Widget* Named(QWidget* parent, const char* name)
{
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Hands the two buttons back through the references, so the dialog's own members are set here. The
// clicks are connected straight to accept and reject instead of through the button box, which lets
// TFormAddParam detach the OK connection and put its own check in front.
void AddOkCancel(QDialog* dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel,
                 const QString& okText, const QString& cancelText)
{
  auto* box = new QDialogButtonBox(dialog);
  ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  ok->setDefault(true);
  cancel = box->addButton(cancelText, QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("ButtonCancel"));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addWidget(box);
}

}  // namespace

// ---- TfmMcommands -----------------------------------------------------------------

TfmMcommands::TfmMcommands(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmMcommands"));
  setWindowTitle(QStringLiteral("Добавить M-комманду"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  spinNumM = Named<ClampSpinBox>(this, "spinNumM");
  spinNumM->setRange(3, 98);
  spinNumM->setValue(6);
  teComentM = Named<QLineEdit>(this, "teComentM");
  teNameM = Named<QLineEdit>(this, "teNameM");
  teNameM->setReadOnly(true);
  DrvComboBoxIn = Named<QComboBox>(this, "DrvComboBoxIn");
  DrvComboBoxKw = Named<QComboBox>(this, "DrvComboBoxKw");
  // Disabled because the user does not choose here: spinNumMChange makes this box follow the row
  // of DrvComboBoxIn.
  DrvComboBoxKw->setEnabled(false);
  CheckBoxAddAll = Named<QCheckBox>(this, "CheckBoxAddAll");
  CheckBoxAddAll->setText(QStringLiteral("Добавить в оба."));
  LabelInfo = Named<QLabel>(this, "LabelInfo");
  form->addRow(QStringLiteral("Номер М-комманды:"), spinNumM);
  form->addRow(QStringLiteral("Комментарий:"), teComentM);
  form->addRow(QStringLiteral("Имя:"), teNameM);
  form->addRow(DrvComboBoxIn, DrvComboBoxKw);
  layout->addLayout(form);
  layout->addWidget(CheckBoxAddAll);
  layout->addWidget(LabelInfo);
  AddOkCancel(this, layout, ButtonOk, ButtonCancel, QStringLiteral("OK"), QStringLiteral("Cancel"));
  // Connected last, since spinNumMChange reads nearly every widget built above; setting the start
  // value 6 earlier therefore triggers nothing.
  connect(spinNumM, &ClampSpinBox::valueChanged, this, &TfmMcommands::spinNumMChange);
  connect(teComentM, &QLineEdit::textChanged, this, &TfmMcommands::spinNumMChange);
  connect(DrvComboBoxIn, &QComboBox::currentIndexChanged, this, &TfmMcommands::spinNumMChange);
  if (fmMcommands == nullptr)
    fmMcommands = this;
}

TfmMcommands::~TfmMcommands()
{
  if (fmMcommands == this)
    fmMcommands = nullptr;
}

void TfmMcommands::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // Changes made while the dialog was hidden need not have emitted a signal, for example a combo
  // box refilled with its index unchanged, so the preview is worked out again on each show.
  spinNumMChange();
}

// Each command takes one "_in" number, n + 125, and a pair, 2n + 122 for "_wr" and 2n + 123 for
// "_kw". For n = 6 that gives 131, 134 and 135. The pair of n = 7 starts at 136, so the pairs of
// neighbouring commands never overlap. Over the range 3 to 98 the "_in" numbers run from 128 to
// 223 and the pairs from 128 to 319.
void TfmMcommands::spinNumMChange()
{
  const int index = DrvComboBoxIn->currentIndex();
  DrvComboBoxKw->setCurrentIndex(index < DrvComboBoxKw->count() ? index : -1);
  LabelInfo->clear();
  // Names are defined for the first two entries alone. An empty box, with index -1, and a third or
  // later entry both show "NA".
  if (index != 0 && index != 1) {
    teNameM->setText(QStringLiteral("NA"));
    LabelInfo->setText(QStringLiteral("NA"));
    return;
  }
  const int n = spinNumM->takenValue();
  const QString m = QStringLiteral("M") + QString::number(n);
  const QString comment = teComentM->text();
  const QString suffix = index == 0 ? QString() : QStringLiteral("1");
  const QString tail = index == 0 ? QString() : QStringLiteral("_1");
  // An empty comment falls back to the command's name. With n = 6, the second entry chosen and no
  // comment, the first preview line reads "Bit M6_in1=131 Старт M6_1".
  auto what = [&](const QString& word) {
    return u' ' + word + u' ' + (comment.isEmpty() ? m : comment) + tail;
  };
  teNameM->setText(m + QStringLiteral("_in") + suffix);
  LabelInfo->setText(QStringLiteral("Bit ") + m + QStringLiteral("_in") + suffix + u'=' + QString::number(n + 125) +
                     what(QStringLiteral("Старт")) + u'\n' + QStringLiteral("Bit ") + m + QStringLiteral("_wr") +
                     suffix + u'=' + QString::number(2 * n + 122) + what(QStringLiteral("Работа")) + u'\n' +
                     QStringLiteral("Bit ") + m + QStringLiteral("_kw") + suffix + u'=' +
                     QString::number(2 * n + 123) + what(QStringLiteral("Выполненно")) + u'\n');
}

// ---- TFormAddBit ------------------------------------------------------------------

TFormAddBit::TFormAddBit(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("FormAddBit"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QGroupBox(QStringLiteral("Текст"), this);
  auto* textLayout = new QVBoxLayout(text);
  EditTxt = Named<QLineEdit>(text, "EditTxt");
  textLayout->addWidget(EditTxt);
  auto* info = new QGroupBox(QStringLiteral("Инфо"), this);
  auto* form = new QFormLayout(info);
  EditFulName = Named<QLineEdit>(info, "EditFulName");
  EditFulName->setReadOnly(true);
  EditBit = Named<QLineEdit>(info, "EditBit");
  EditBit->setReadOnly(true);
  EditBit->setEnabled(false);
  ComboBoxDrivers = Named<QComboBox>(info, "ComboBoxDrivers");
  form->addRow(QStringLiteral("Имя сигнала:"), EditFulName);
  form->addRow(QStringLiteral("№ бита:"), EditBit);
  form->addRow(ComboBoxDrivers);
  CheckBoxAddAll = Named<QCheckBox>(this, "CheckBoxAddAll");
  CheckBoxAddAll->setText(QStringLiteral("Добавить во все"));
  layout->addWidget(text);
  layout->addWidget(info);
  layout->addWidget(CheckBoxAddAll);
  AddOkCancel(this, layout, ButtonOk, ButtonCancel, QStringLiteral("Добавить"), QStringLiteral("Отменить"));
  connect(ComboBoxDrivers, &QComboBox::currentIndexChanged, this, &TFormAddBit::ComboBoxDriversChange);
  connect(CheckBoxAddAll, &QCheckBox::clicked, this, &TFormAddBit::ComboBoxDriversChange);
  if (FormAddBit == nullptr)
    FormAddBit = this;
}

TFormAddBit::~TFormAddBit()
{
  if (FormAddBit == this)
    FormAddBit = nullptr;
}

void TFormAddBit::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormShow();
}

// Takes the name that the caller left in EditFulName as the base for this showing. Filling an
// empty ComboBoxDrivers emits an index change, which overwrites EditFulName with the base name of
// the previous use, so the caller has to set the name after filling the box.
void TFormAddBit::FormShow()
{
  m_baseName = EditFulName->text();
  m_altName = m_baseName + QStringLiteral("_1");
}

void TFormAddBit::ComboBoxDriversChange()
{
  EditFulName->setText(ComboBoxDrivers->currentIndex() <= 0 ? m_baseName : m_altName);
}

// Puts the plain name back before the dialog closes. Otherwise a "_1" name left in the field would
// become the base at the next show and grow into "_1_1".
void TFormAddBit::FormClose()
{
  EditFulName->setText(m_baseName);
}

// Both accept and reject end here, so the name is restored whichever way the dialog is closed.
void TFormAddBit::done(int result)
{
  FormClose();
  QDialog::done(result);
}

// ---- TFormAddParam ----------------------------------------------------------------

TFormAddParam::TFormAddParam(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("FormAddParam"));
  setWindowTitle(QStringLiteral("Добавить параметр ПЛК."));
  auto* layout = new QVBoxLayout(this);
  auto* nameBox = new QGroupBox(QStringLiteral("Имя сигнала для ПЛК"), this);
  (new QVBoxLayout(nameBox))->addWidget(ParamName = Named<QLineEdit>(nameBox, "ParamName"));
  auto* commentBox = new QGroupBox(QStringLiteral("Комментарий"), this);
  (new QVBoxLayout(commentBox))->addWidget(ParamComment = Named<QLineEdit>(commentBox, "ParamComment"));
  auto* info = new QGroupBox(QStringLiteral("Инфо"), this);
  auto* form = new QFormLayout(info);
  FirstBit = Named<QLineEdit>(info, "FirstBit");
  FirstBit->setReadOnly(true);
  FirstBit->setEnabled(false);
  ComboBoxDrvName = Named<QComboBox>(info, "ComboBoxDrvName");
  ComboBoxDrvName->setEnabled(false);
  form->addRow(QStringLiteral("Бит:"), FirstBit);
  form->addRow(QStringLiteral("Драйвер:"), ComboBoxDrvName);
  Memo1 = Named<QPlainTextEdit>(this, "Memo1");
  Memo1->setReadOnly(true);
  // Without wrapping, each of the eight signals keeps to one line however long its comment is.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(nameBox);
  layout->addWidget(commentBox);
  layout->addWidget(info);
  layout->addWidget(new QLabel(QStringLiteral("Список создаваемых сигналов для ПЛК:"), this));
  layout->addWidget(Memo1);
  AddOkCancel(this, layout, ButtonOk, ButtonCancel, QStringLiteral("OK"), QStringLiteral("Cancel"));
  // AddOkCancel has tied OK to accept. That tie must go, or the dialog would close even when
  // ButtonOkClick refuses the name.
  disconnect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormAddParam::ButtonOkClick);
  connect(ParamName, &QLineEdit::textChanged, this, &TFormAddParam::UpdateMemo);
  connect(ParamComment, &QLineEdit::textChanged, this, &TFormAddParam::UpdateMemo);
  if (FormAddParam == nullptr)
    FormAddParam = this;
}

TFormAddParam::~TFormAddParam()
{
  if (FormAddParam == this)
    FormAddParam = nullptr;
}

void TFormAddParam::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // FirstBit has no change signal connected, so a new first bit set by the caller reaches the list
  // here.
  UpdateMemo();
}

// The division drops the remainder: first bits 128 to 135 all give "Byte16". Text that is no
// number converts to 0 and gives "Byte0".
QString TFormAddParam::ParameterName() const
{
  if (!ParamName->text().isEmpty())
    return ParamName->text();
  return QStringLiteral("Byte") + QString::number(FirstBit->text().toInt() / 8);
}

QString TFormAddParam::SignalName(int i) const
{
  return QStringLiteral("p_") + ParameterName() + u'-' + QString::number(i);
}

void TFormAddParam::ButtonOkClick()
{
  // The typed name is the middle of eight signal names: it gets what their
  // place leaves, and the first of them stands for all in the table's rules.
  if (!StoredName::Accept(ParamName->text(), ParameterNameMax) ||
      !AcceptTableName(SignalName(0), false, StoredName::Field::TableSignal)) {
    // After a refusal the dialog stays open with the whole name selected, so typing replaces it.
    ParamName->setFocus();
    ParamName->selectAll();
    return;
  }
  accept();
}

// The names are put together here in the same form as SignalName, and the two must stay alike for
// the list to show what is created. With first bit 128 and no name, the lines run from
// "p_Byte16-0" at bit 128 to "p_Byte16-7" at bit 135. The comment goes on the first line alone.
void TFormAddParam::UpdateMemo()
{
  Memo1->clear();
  const int first = FirstBit->text().toInt();
  const QString name = ParameterName();
  QStringList lines;
  for (int i = 0; i < 8; ++i) {
    lines << QStringLiteral("Имя: p_") + name + u'-' + QString::number(i) + QStringLiteral(" Бит=") +
                 QString::number(first + i) + QStringLiteral(" Коммент.:") + (i == 0 ? ParamComment->text() : QString());
  }
  Memo1->setPlainText(lines.join(u'\n'));
}

// The header states 36 as a plain number without including the driver model. This check stops the
// build if the stored length moves away from 40.
static_assert(TFormAddParam::ParameterNameMax == Entitys::TDriver::kStoredSignalName - 4, "\"p_\" and \"-7\" take four");
