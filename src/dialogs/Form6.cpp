/*
 * Shows a link's properties and writes back its name and the name of its chain. The caller fills
 * the dialog with LoadFromElement, runs ShowModal, and calls ApplyToElement to store the result.
 * The OK handler checks both names before accepting, and ApplyToElement does not check them again.
 * The edit field's modified flag carries one decision between load and apply: whether the chain is
 * renamed at all.
 */
#include "dialogs/Form6.h"

#include "dialogs/DialogParts.h"
#include "model/Entity.h"
#include "platform/Ui.h"
#include "platform/StoredName.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm6* Form6 = nullptr;

namespace {

// Builds a titled box holding one edit and appends it to the layout. The box belongs to the parent
// and the edit to the box, so the returned pointer must not be deleted by the caller.
QLineEdit* groupedEdit(const QString& title, const char* name, bool readOnly, QWidget* parent, QVBoxLayout* layout)
{
  auto* box = new QGroupBox(title, parent);
  auto* inner = new QVBoxLayout(box);
  auto* edit = new QLineEdit(box);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(readOnly);
  inner->addWidget(edit);
  layout->addWidget(box);
  return edit;
}

}  // namespace

TForm6::TForm6(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QStringLiteral("Свойства связи"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  Name = groupedEdit(QStringLiteral("Имя"), "Name", false, this, layout);
  Chain = groupedEdit(QStringLiteral("Имя цепи"), "Chain", false, this, layout);
  Koordinat = groupedEdit(QStringLiteral("Координаты"), "Koordinat", true, this, layout);
  Info = groupedEdit(QStringLiteral("Инфо"), "Info", true, this, layout);
  // Has to come before the connection below, since Button1 is null until this call.
  AddDialogButtons(this, layout, Button1, Button2);
  // The link's own name and its chain's name each go into a record of the
  // scheme file.
  connect(Button1, &QPushButton::clicked, this, [this] {
    // The chain name is checked only once the link name has passed, and a failed check keeps the
    // dialog open.
    if (CheckNameField(StoredName::Field::LinkName, Name) && CheckNameField(StoredName::Field::ChainName, Chain))
      accept();
  });
  resize(360, 300);
}

TForm6::~TForm6()
{
  if (Form6 == this)
    Form6 = nullptr;
}

int TForm6::ShowModal()
{
  return Ui::execDialog(*this);
}

void TForm6::LoadFromElement(Entitys::TLink* link)
{
  if (!link)
    return;
  Name->setText(link->Name);
  Chain->setText(link->ChainName);
  // Starting point for ApplyToElement: from here on, only typing by the user sets the flag.
  Chain->setModified(false);
  // A link from x 10 to 50 at y 20 reads "X=10<->50 Y=20<->20".
  Koordinat->setText(QStringLiteral("X=") + QString::number(link->GetX()) + QStringLiteral("<->") +
                     QString::number(link->GetRight()) + QStringLiteral(" Y=") + QString::number(link->GetY()) +
                     QStringLiteral("<->") + QString::number(link->GetBottom()));
  Info->setText(QStringLiteral("CntInPin=") + QString::number(link->GetInCount()) + QStringLiteral(" CntOutPin") +
                QString::number(link->GetOutCount()) + QStringLiteral(" Type=") + link->Type +
                QStringLiteral("  NumBits=") + QString::number(link->GetNumBits()));
}

void TForm6::ApplyToElement(Entitys::TLink* link)
{
  if (!link)
    return;
  link->SetName(Name->text());
  // The chain is an object of its own, so it is renamed only if the user edited the field, and a
  // link may have no chain. An untouched field leaves the chain's name alone.
  if (Chain->isModified() && link->Chain)
    link->Chain->SetName(Chain->text());
}
