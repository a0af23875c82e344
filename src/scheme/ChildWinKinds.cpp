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

#include <QCheckBox>
#include <QComboBox>
#include <QSaveFile>

using namespace Entitys;

namespace {
constexpr char kClipboardFile[] = "clip.brd";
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
    name += QString::number(form->RunningNumber++);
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
  copy->SetName(source->Name + QString::number(InsertElementForm ? InsertElementForm->RunningNumber++ : 0));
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
  auto* symbol = static_cast<TSymbol*>(Scheme->InsertSymbol());
  symbol->LoadSymbolFile(fmOpenSymbolFile->FileName());
  InsertCommonEnd(symbol, false);
  symbol->SetName(fmOpenSymbolFile->ElementName);
}

void TMDIChild::InsertFSMActionExecute()
{
  SetCursorObject(nullptr);
  TElement* fsm = Scheme->InsertFSM();
  if (!fsm)
    return;  // the element's kind is not installed
  (void)FsmPinReader::Read(*fsm, FsmFileName);  // a damaged file was reported; the default pins stay
  InsertCommonEnd(fsm, false);
}
