/*
 * Binds the element classes to their rows in the kind table and adds what timers and the jump
 * element have of their own. A timer holds its delay in milliseconds and derives both the label
 * and the header count from it through PeriodCount and the cycle setting. Its extras store the
 * delay itself, while its picture key and picture builder depend on the same label. The jump
 * stores its target in a fixed-size block and resolves it only when the element list is written,
 * which can change the stored target name.
 */
#include "model/LogicElements.h"

#include "model/ElementBlock.h"
#include "model/PicturePainter.h"
#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "platform/RecordIO.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QImage>
#include <QPainter>

namespace Entitys {

namespace {

// Falls back to 50 ms while no InitModule exists, so labels and headers can be produced without
// loaded settings.
int cycleSetting()
{
  return InitModule ? InitModule->SafeTimerMultiple() : 50;
}

}  // namespace

// The kinds' rows say everything else (KindTable.cpp).
TAndElement::TAndElement(TEntityOwner* owner) : TKindElement(owner, Kinds::And) {}
TOrElement::TOrElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Or) {}
TXorElement::TXorElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Xor) {}
TD8TriggerElement::TD8TriggerElement(TEntityOwner* owner) : TKindElement(owner, Kinds::D8Trigger) {}
TD8RSCounterElement::TD8RSCounterElement(TEntityOwner* owner) : TKindElement(owner, Kinds::D8RSCounter) {}
TByteCompareElement::TByteCompareElement(TEntityOwner* owner) : TKindElement(owner, Kinds::ByteCompare) {}
TCounterElement::TCounterElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Counter) {}
TReverCounterElement::TReverCounterElement(TEntityOwner* owner) : TKindElement(owner, Kinds::ReverCounter) {}
TDecoderElement::TDecoderElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Decoder) {}
TTimerElement::TTimerElement(TEntityOwner* owner) : TTimerBase(owner, Kinds::Timer) {}
// The extra input count goes to the base constructor as the layout's pin count.
TPredTimerElement::TPredTimerElement(TEntityOwner* owner, int extraInputs)
    : TTimerBase(owner, Kinds::PredTimer, extraInputs)
{
}
TTriggerElement::TTriggerElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Trigger) {}
// Goes through the constructor inherited from TKindElement, because TTriggerElement's own public
// one would fix the row to Trigger.
TDTriggerElement::TDTriggerElement(TEntityOwner* owner) : TTriggerElement(owner, Kinds::DTrigger) {}
TDRSTriggerElement::TDRSTriggerElement(TEntityOwner* owner) : TKindElement(owner, Kinds::DRSTrigger) {}
TGotoElement::TGotoElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Goto) {}

// ---------------------------------------------------------------------------
// Timers

void TTimerBase::SetTime(qint32 ms)
{
  // The label depends on Time, so the built picture is dropped together with the change.
  Redraw([&] {
    Time = ms;
    InvalidatePicture();
  });
}

int TTimerBase::PeriodCount(qint32 timeMs, int cycleMs)
{
  // Guards the division below against a zero or negative setting.
  if (cycleMs <= 0)
    cycleMs = 1;
  // Without this, 20 ms at a 50 ms cycle would give (20 + 25) / 50 = 0 periods. Zero and negative
  // delays end here too.
  if (cycleMs > timeMs)
    return 1;
  // Adding half a cycle before the integer division rounds to nearest: at 50 ms, 124 gives 149 /
  // 50 = 2 and 125 gives 150 / 50 = 3. The 64-bit sum cannot overflow for delays near the qint32
  // limit.
  return int((qint64(timeMs) + cycleMs / 2) / cycleMs);
}

int TTimerBase::PeriodCount() const
{
  return PeriodCount(Time, cycleSetting());
}

QString TTimerBase::LabelText() const
{
  // Shows the delay after rounding, not Time itself: 120 ms at a 50 ms cycle is 2 periods and
  // reads "100ms.".
  return QString::number(qint64(PeriodCount()) * cycleSetting()) + QStringLiteral("ms.");
}

QString TTimerBase::HeaderText() const
{
  return Name + QLatin1Char(' ') + Type + QLatin1Char(' ') + QString::number(PeriodCount());
}

void TTimerBase::LoadExtras(RecordReader& in)
{
  Time = in.readI32();
  Moving = false;
}

void TTimerBase::SaveExtras(RecordWriter& out)
{
  // Keeps the exact milliseconds, so rounding to the current cycle never reaches the file.
  out.writeI32(Time);
}

void TTimerBase::PictureKey(TPictureKey& key) const
{
  TKindElement::PictureKey(key);
  // Pictures are shared by key, so what BuildPicture draws from must be in it. The label text also
  // carries the cycle setting, and a changed setting that alters the text leads to another
  // picture.
  key << "timer" << LabelText() << int(InitModule ? InitModule->TimerAttrColor : 0);
}

void TTimerBase::BuildPicture(TPictureBuilder& builder) const
{
  TKindElement::BuildPicture(builder);
  const QString label = LabelText();
  // At least one pixel each way, so the bitmap is never empty.
  const int w = qMax(1, TextWidth(label)), h = qMax(1, TextHeight(label));
  TPictureBitmap bitmap = builder.NewBitmap(GetX(), GetY() + Height + 2, w, h);
  TPicturePainter painter(bitmap);
  painter.setFont(PictureFont());
  // While the element moves, a plain frame stands in for the text.
  if (Moving) {
    painter.setPen(Qt::white);
    painter.drawRect(1, 1, w - 2, h - 2);
  } else {
    painter.setPen(toQColor(InitModule ? InitModule->TimerAttrColor : 0));
    painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, label);
  }
  // The painter must let go of the image before the bitmap is handed to the builder.
  painter.end();
  builder.AddBitmap(bitmap);
}

void TTimerBase::PaintTo(TCanvas* canvas)
{
  TKindElement::PaintTo(canvas);
  if (!canvas)
    return;
  // Draws the label in black at the same place as BuildPicture, 2 units below the box.
  const QString label = LabelText();
  const QRect area(0, 0, qMax(1, TextWidth(label)), qMax(1, TextHeight(label)));
  QImage bitmap = canvas->NewPicture(area.width(), area.height());
  QPainter painter(&bitmap);
  painter.setFont(PictureFont());
  painter.setPen(Qt::black);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, label);
  painter.end();
  canvas->DrawImage(bitmap, GetX(), GetY() + Height + 2);
}

// ---------------------------------------------------------------------------
// Jump

void TGotoElement::LoadExtras(RecordReader& in)
{
  const qint64 block = in.pos();
  // Checks for the whole block up front, before either target name is replaced.
  in.require(RecordFormat::kGotoBlockSize);
  TargetScheme = in.readShortString(RecordFormat::kGotoNameCapacity);
  TargetElement = in.readShortString(RecordFormat::kGotoNameCapacity);
  // The two names take 41 bytes each and end at 82, while the flag sits at 84, so the position is
  // set from the block start. The final seek likewise skips the 20 bytes after the flag.
  in.seek(block + RecordFormat::kGotoToElement);
  ToElement = in.readI32() != 0;
  in.seek(block + RecordFormat::kGotoBlockSize);
}

void TGotoElement::SaveExtras(RecordWriter& out)
{
  const qint64 block = out.pos();
  out.writeName(StoredName::Field::JumpScheme, TargetScheme);
  out.writeName(StoredName::Field::JumpElement, TargetElement);
  // Padding fills the gaps that LoadExtras seeks over and keeps the block at its full 108 bytes.
  out.padTo(block + RecordFormat::kGotoToElement);
  out.writeI32(ToElement ? 1 : 0);
  out.padTo(block + RecordFormat::kGotoBlockSize);
}

void TGotoElement::WriteTranslatorText(QStringList& list)
{
  TEntityDocument* document = GetDocument();
  if (!document)
    return;
  AuxText.clear();
  // A jump to the scheme's start must not reuse an element name left from an earlier write; the
  // resolver has to supply it.
  if (!ToElement)
    TargetElement.clear();
  int counter = 0;
  const QString schemeFile = document->GetFileName();
  // Stays false when no translator services are installed, so that case is reported as an error as
  // well.
  bool resolved = false;
  if (TTranslatorServices* services = TranslatorServices())
    resolved = services->ResolveGotoTarget(schemeFile, TargetScheme, counter, Name, TargetElement) == 0;
  if (!resolved || TargetElement.isEmpty()) {
    // The controller would jump nowhere: the translation must not pass.
    ReportTranslatorError(QStringLiteral("В элементе ") + Name + QStringLiteral(" схемы ") + schemeFile +
                          QStringLiteral(" переход на неизвестный элемент ") + TargetElement +
                          QStringLiteral(" схемы ") + TargetScheme);
  }
  // Written even after an error, so the block keeps its shape.
  list.append(Name + QLatin1Char(' ') + Type + QStringLiteral("    ") + TargetElement + QStringLiteral("    ") +
              QString::number(counter));
  // Only the first line of the first pin belongs to the block.
  if (!Pins.isEmpty()) {
    const QStringList lines = PinLines(*Pins.first());
    if (!lines.isEmpty())
      list.append(lines.first());
  }
  list.append(QString());
}

}  // namespace Entitys
