/*
 * Edits where a jump leads: a scheme of the project and, if ticked, an element in it. The names
 * offered come from SchemeListProvider, while the stored target is read and written through
 * DialogKinds. LoadFromElement fills both boxes under m_filling; afterwards a change of scheme
 * rebuilds the element list through cbSchChange. ValidateFields tests the chosen names, and
 * ApplyToElement stores them without testing them again.
 */
#include "dialogs/Form12.h"

#include "dialogs/DialogServices.h"
#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TForm12* Form12 = nullptr;

TForm12::TForm12(QWidget* owner) : ElementDialogBase(owner, QStringLiteral("Параметры перехода"))
{
  setObjectName(QStringLiteral("Form12"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(BuildParamsPage(false), QStringLiteral("Параметры"));

  TabSheet2 = new QWidget(this);
  auto* pins = new QVBoxLayout(TabSheet2);
  cbIn = new QCheckBox(QStringLiteral("Вход (инверсия)"), TabSheet2);
  cbIn->setObjectName(QStringLiteral("cbIn"));
  pins->addWidget(cbIn);
  auto* target = new QGroupBox(QStringLiteral("Переход"), TabSheet2);
  auto* form = new QFormLayout(target);
  cbSch = new QComboBox(target);
  cbSch->setObjectName(QStringLiteral("cbSch"));
  form->addRow(QStringLiteral("на схему"), cbSch);
  ckbElem = new QCheckBox(QStringLiteral("На элемент"), target);
  ckbElem->setObjectName(QStringLiteral("ckbElem"));
  form->addRow(ckbElem);
  cbElem = new QComboBox(target);
  cbElem->setObjectName(QStringLiteral("cbElem"));
  cbElem->setMaxVisibleItems(14);
  form->addRow(cbElem);
  pins->addWidget(target);
  pins->addStretch(1);
  PageControl1->addTab(TabSheet2, QStringLiteral("Выводы"));
  layout->addWidget(PageControl1);
  BuildButtons(layout);

  connect(ckbElem, &QCheckBox::clicked, this, [this] { ckbElemClick(); });
  // currentIndexChanged also fires when code fills the box, unlike clicked above; m_filling keeps
  // cbSchChange out until the load is done.
  connect(cbSch, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_filling)
      cbSchChange();
  });
  resize(400, 340);
}

TForm12::~TForm12()
{
  if (Form12 == this)
    Form12 = nullptr;
}

void TForm12::LoadFromElement(Entitys::TElement* element)
{
  if (!element)
    return;
  m_filling = true;
  const DialogKinds::GotoTarget target = DialogKinds::gotoTarget(*element);
  cbSch->clear();
  cbElem->clear();
  m_element = element;
  LoadCommon(*element, true);

  TSchemeListProvider* lists = SchemeListProvider();
  QStringList schemes;
  if (lists && lists->ListProjectSchemes(schemes))
    cbSch->addItems(schemes);
  const int scheme = target.scheme.isEmpty() ? -1 : cbSch->findText(target.scheme);
  // Filling an empty box selects its first entry, so the index is set even to -1; otherwise a
  // missing scheme would show as the first one.
  cbSch->setCurrentIndex(scheme);
  // An empty or unknown scheme is reported, but the load goes on with nothing selected and an
  // empty element list.
  if (scheme < 0)
    Refuse(QStringLiteral("Нет такой схемы в проекте ") + target.scheme);

  QStringList elements;
  if (lists && scheme >= 0 && lists->ListSchemeElements(cbSch->currentText(), elements))
    cbElem->addItems(elements);
  ckbElem->setChecked(target.toElement);
  cbElem->setEnabled(target.toElement);
  cbElem->setCurrentIndex(-1);
  if (target.toElement && !target.element.isEmpty()) {
    const int index = cbElem->findText(target.element);
    cbElem->setCurrentIndex(index);
    if (index < 0)
      Refuse(QStringLiteral("Нет такого элемента в схеме ") + target.element);
  }
  const Entitys::TInOut* input = element->Pins.isEmpty() ? nullptr : element->Pins.first();
  cbIn->setText(input ? input->Name : QString());
  cbIn->setChecked(input && input->Inverse);
  // No return may come between setting and clearing the flag, or later scheme changes would go
  // unanswered.
  m_filling = false;
}

void TForm12::ckbElemClick()
{
  cbElem->setEnabled(ckbElem->isChecked());
}

void TForm12::cbSchChange()
{
  cbElem->clear();
  cbElem->setEditText(QString());
  QStringList names;
  TSchemeListProvider* lists = SchemeListProvider();
  if (lists)
    lists->ListSchemeElements(cbSch->currentText(), names);
  // In its own scheme a jump leads only forward: the names after its own.
  const Entitys::TElement* element = m_element;
  // The target is read from the element again, so going to another scheme and back can find the
  // stored choice again. A name that also exists in the other scheme is picked there too.
  const QString stored = element ? DialogKinds::gotoTarget(*element).element : QString();
  if (element) {
    // Names A, B, C, D with B as its own leave C and D. A name that is not found leaves the whole
    // list.
    const int own = names.indexOf(element->Name);
    if (own >= 0)
      names = names.mid(own + 1);
  }
  cbElem->addItems(names);
  const int target = stored.isEmpty() ? -1 : cbElem->findText(stored);
  if (target >= 0) {
    ckbElem->setChecked(true);
    cbElem->setEnabled(true);
    cbElem->setCurrentIndex(target);
  } else {
    ckbElem->setChecked(false);
    cbElem->setEnabled(false);
    cbElem->setCurrentIndex(-1);
  }
}

bool TForm12::ValidateFields()
{
  if (!ElementDialogBase::ValidateFields())
    return false;
  // Returns true for a refused name, after showing why and putting the focus on its box; an empty
  // refusal means the name is accepted.
  const auto refuse = [this](QComboBox* box, StoredName::Field field, const QString& what) {
    const QString refusal = StoredName::Refusal(field, box->currentText());
    if (refusal.isEmpty())
      return false;
    Ui::messageDlg(what + box->currentText() + QStringLiteral("\": ") + refusal, Ui::MsgType::Error, Ui::Ok);
    PageControl1->setCurrentWidget(TabSheet2);
    box->setFocus();
    return true;
  };
  // Only what will be stored is tested: a scheme if one is selected, an element if the box is
  // ticked and has text.
  if (cbSch->currentIndex() >= 0 &&
      refuse(cbSch, StoredName::Field::JumpScheme, QStringLiteral("Переход не может вести на схему \"")))
    return false;
  return !(ckbElem->isChecked() && !cbElem->currentText().isEmpty() &&
           refuse(cbElem, StoredName::Field::JumpElement, QStringLiteral("Переход не может вести на элемент \"")));
}

bool TForm12::ApplyToElement(Entitys::TElement* element)
{
  qint32 number = 0;
  if (!element || !OrderNumber(number))
    return false;
  ApplyOrderChecked(*element, number);
  if (!Edit2->text().isEmpty())
    element->SetName(Edit2->text());
  if (!element->Pins.isEmpty())
    element->Pins.first()->SetInverse(cbIn->isChecked());
  DialogKinds::GotoTarget target;
  target.scheme = cbSch->currentIndex() >= 0 ? cbSch->currentText() : QString();
  target.toElement = ckbElem->isChecked();
  // Unticking the box stores an empty element name, so the former target is gone once applied;
  // with no scheme selected, the scheme name is likewise stored empty.
  target.element = target.toElement ? cbElem->currentText() : QString();
  DialogKinds::setGotoTarget(*element, target);
  return true;
}
