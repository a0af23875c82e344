// The insert commands that make elements of every kind, the element copy
// through the clipboard file, symbols and state-machine elements.
#include "scheme/ChildWin.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "platform/RecordIO.h"
#include "scheme/EditorHost.h"
#include "platform/Ui.h"
#include "scheme/ElementKinds.h"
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

// The element of the chosen kind through the document's factory, shaped by
// the dialog's count and delay.
static TElement* InsertKind(TScheme& doc, int k, int n, int timeMs, int pitch)
{
  TElement* e = nullptr;
  switch (k) {
  case 0: e = doc.InsertAnd(pitch); e->SetInCount(n); break;
  case 1: e = doc.InsertOr(pitch); e->SetInCount(n); break;
  case 2: e = doc.InsertXor(pitch); break;
  case 3: e = doc.InsertTrigger(pitch); break;
  case 4: e = doc.InsertTimer(pitch); static_cast<TTimerBase*>(e)->SetTime(timeMs); break;
  case 5: e = doc.InsertPredTimer(n, pitch); static_cast<TTimerBase*>(e)->SetTime(timeMs); break;
  case 6: e = doc.InsertDTrigger(pitch); break;
  case 7: e = doc.InsertCounter(pitch); e->SetOutCount(n); break;
  case 8: e = doc.InsertDecoder(pitch); e->SetOutCount(n); break;
  case 9: e = doc.InsertDRSTrigger(pitch); break;
  case 10: e = doc.InsertD8Trigger(pitch); break;
  case 11: e = doc.InsertD8RSCounter(pitch); break;
  case 12: e = doc.InsertByteCompare(pitch); break;
  case 13: e = doc.InsertCase(n, pitch); break;
  case 14: e = doc.InsertReverCounter(pitch); e->SetOutCount(n); break;
  case 15: e = doc.InsertCase16(n, pitch); break;
  case 16: e = doc.InsertCaseMask(n, pitch); break;
  case 17: e = doc.InsertCaseDiap(6, pitch); break;
  case 18: e = doc.InsertCommutator(pitch); static_cast<TCommutatorElement*>(e)->SetChannels(2 * n + 1); break;
  case 19: e = doc.InsertFilter(pitch); break;
  case 20: e = doc.InsertGoto(); break;
  default: break;
  }
  return e;
}

void TMDIChild::InsertDeviceActionExecute()
{
  SetCursorObject(nullptr);
  TInsertElementForm* form = InsertElementForm;
  if (!form)
    return;
  TElement* e = InsertKind(*Scheme, form->ComboBox1->currentIndex(), form->GetPinCount(), form->GetTimerValue(),
                           form->GetPinPitch());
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
  // State-machine elements come with the state-machine editor; until its
  // element class is installed the press places nothing.
}
