// The insert commands that make elements of every kind, the element copy
// through the clipboard file, symbols and state-machine elements.
#include "scheme/ChildWin.h"

#include "platform/RecordIO.h"
#include "scheme/EditorHost.h"
#include "platform/Ui.h"
#include "scheme/ElementKinds.h"
#include "scheme/FsmPinReader.h"
#include "scheme/InsertElementForm.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Scheme.h"
#include "scheme/Symbol.h"
#include "platform/StoredName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSaveFile>

#include <memory>

using namespace Entitys;

namespace {
constexpr char kClipboardFile[] = "clip.brd";
// The name of an element the program numbers (a copy, an insert "with
// increment"): its base with the running number, made to fit the name's
// field and not taken by another element of the scheme.
QString NumberedName(const TScheme& scheme, const TElement* self, const QString& base, int& running)
{
  return StoredName::FitNumbered(StoredName::Field::ElementName, base, running, [&](const QString& name) {
    for (const TElement* e : scheme.ElementList()) {
      if (e != self && !e->Deleted && e->Name == name)
        return true;
    }
    return false;
  });
}

}  // namespace

bool TMDIChild::ShowInsertElementDialog()
{
  if (!InsertElementForm)
    return false;
  return ExecModal(*InsertElementForm) == QDialog::Accepted;
}

void TMDIChild::InsertDeviceActionExecute()
{
  SetCursorObject(nullptr);
  TInsertElementForm* form = InsertElementForm;
  if (!form)
    return;
  TElement* e = ElementKinds::Insert(*Scheme, form->ComboBox1->currentIndex(), form->GetPinCount(),
                                     form->GetTimerValue(), form->GetPinPitch());
  if (!e)
    return;
  QString name = form->GetElementName();
  if (form->InsertIncrement->isChecked())
    name = NumberedName(*Scheme, e, name, form->RunningNumber);
  e->SetX(LastPoint.x());
  e->SetY(LastPoint.y());
  e->SetShown(true);
  e->SetName(name);
  InsertCommonEnd(e, false);
}

bool TMDIChild::InsertCopyDevice(TElement* source)
{
  if (!source)
    return false;
  std::unique_ptr<TElement> made(ElementKinds::MakeCopyOf(*source, Scheme->Owner));
  if (!made)
    return false;  // a symbol element has no copy rule: the click does nothing
  // The clipboard file takes the single element: its kind byte and record.
  QByteArray bytes;
  RecordWriter out(bytes);
  source->SaveToStream(out);
  QSaveFile file(QString::fromLatin1(kClipboardFile));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Ui::showMessage(QStringLiteral("Ошибка записи файла ") + QString::fromLatin1(kClipboardFile));
    return false;
  }
  // The clipboard now holds one element, not a copied selection: pasting
  // it as a selection would misread the file.
  if (TEditorHost* host = EditorHost())
    host->SetClipboardFull(false);
  QString error;
  if (!made->LoadFromFile(QString::fromLatin1(kClipboardFile), &error)) {
    Ui::showMessage(error);
    return false;
  }
  TElement* copy = made.release();
  Scheme->AddEntity(copy, false);
  Scheme->ClearSelection();
  Scheme->AddToSelection(copy, false);
  copy->SetShown(true);
  int unnumbered = 0;
  copy->SetName(NumberedName(*Scheme, copy, source->Name, InsertElementForm ? InsertElementForm->RunningNumber : unnumbered));
  SetCursorObject(copy);
  Scheme->SetModified(true);
  return true;
}

bool TMDIChild::ShowSymbolDialog()
{
  if (!fmOpenSymbolFile)
    return false;
  return ExecModal(*fmOpenSymbolFile) == QDialog::Accepted;
}

void TMDIChild::InsertSymbolActionExecute()
{
  SetCursorObject(nullptr);
  if (!fmOpenSymbolFile)
    return;
  // The file is read before the symbol joins the document: a refused file
  // (its message already shown) places nothing, and the document stays as
  // it was, unmodified and with nothing to undo.
  auto symbol = std::make_unique<TSymbol>(Scheme->Owner);
  if (!symbol->LoadSymbolFile(fmOpenSymbolFile->FileName()))
    return;
  TSymbol* placed = symbol.release();
  Scheme->AddEntity(placed, false);
  InsertCommonEnd(placed, false);
  placed->SetName(fmOpenSymbolFile->ElementName);
}

void TMDIChild::InsertFSMActionExecute()
{
  SetCursorObject(nullptr);
  // Made apart from the document and added only once its file gave the
  // pins, as a symbol is.
  std::unique_ptr<TElement> machine(Scheme->NewFSM());
  if (!machine)
    return;  // the element's kind is not installed
  if (!FsmPinReader::Read(*machine, FsmFileName))
    return;  // refused, and said why; a missing file leaves the default pins
  TElement* placed = machine.release();
  Scheme->AddEntity(placed, false);
  InsertCommonEnd(placed, false);
}
