/*
 * Sets up the CASE elements, the commutator and the filter, and moves the CASE tables to and from
 * records and text. The CASE constructors pass their kind down to TKindElement and create the
 * tables on the way; the load, save and text overrides then work on those. The mask kind handles
 * its extra table first and then calls the base version, so load, save and text keep the same
 * order. The commutator instead rebuilds its pins from an input count.
 */
#include "model/CaseElements.h"

#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

namespace Entitys {

namespace {

constexpr quint8 kIn = 0;
constexpr quint8 kOut = 1;

}  // namespace

// ---------------------------------------------------------------------------
// CASE kinds

TCaseElement::TCaseElement(TEntityOwner* owner, int outputs) : TCaseElement(owner, Kinds::Case, outputs) {}

TCaseElement::TCaseElement(TEntityOwner* owner, const TElementKind& kind, int outputs)
    : TKindElement(owner, kind, outputs), m_options(std::make_unique<TOptionsList>())
{
}

void TCaseElement::LoadExtras(RecordReader& in)
{
  m_options->LoadFromStream(in);
}

void TCaseElement::SaveExtras(RecordWriter& out)
{
  m_options->SaveToStream(out);
}

void TCaseElement::WriteTableLines(QStringList& lines) const
{
  // WritesDefault is virtual, so the range kind loses its default line here without overriding
  // this method.
  m_options->WriteTranslatorText(lines, WritesDefault());
}

TCase16Element::TCase16Element(TEntityOwner* owner, int outputs) : TCase16Element(owner, Kinds::Case16, outputs) {}

TCaseMaskElement::TCaseMaskElement(TEntityOwner* owner, int outputs)
    : TCase16Element(owner, Kinds::CaseMask, outputs), m_masks(std::make_unique<TOptionsMaskList>())
{
}

// The mask table stands before the value table, in the record and in the text.
void TCaseMaskElement::LoadExtras(RecordReader& in)
{
  m_masks->LoadFromStream(in);
  TCase16Element::LoadExtras(in);
}

void TCaseMaskElement::SaveExtras(RecordWriter& out)
{
  m_masks->SaveToStream(out);
  TCase16Element::SaveExtras(out);
}

void TCaseMaskElement::WriteTableLines(QStringList& lines) const
{
  // The mask text is given the value table's count, so it depends on both tables although it is
  // written first.
  m_masks->WriteTranslatorText(lines, Options().GetCount());
  TCase16Element::WriteTableLines(lines);
}

TCaseDiapElement::TCaseDiapElement(TEntityOwner* owner, int) : TCase16Element(owner, Kinds::CaseDiap, 6) {}

// ---------------------------------------------------------------------------
// Commutator

TCommutatorElement::TCommutatorElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Commutator)
{
  // 8 gives (8 − 1) / 2 = 3 channels: seven inputs and three outputs.
  SetChannels(8);
}

void TCommutatorElement::SetChannels(int n)
{
  // One input is the control and the rest pair up as a and b: 7 and 8 both give 3. Anything below
  // 5 gives one channel.
  const int k = qMax(1, (n - 1) / 2);
  const int p = PinPitch;
  Redraw([&] {
    // Runs from the end because takeAt moves the later pins down one index.
    for (int i = int(Pins.size()) - 1; i >= 0; --i) {
      if (Pins[i]->Direction == kIn)
        FreePin(Pins.takeAt(i));
    }
    for (int j = 1; j <= k; ++j)
      AddPin(-10, (10 * (j - 1) + 10) * p, QStringLiteral("a") + QString::number(j), kIn, false);
    // Each group is set 10 further down than the pitch alone would put it: with k = 3, a3 is at
    // 30p, b1 at 40p + 10 and the control at 70p + 20.
    for (int j = 1; j <= k; ++j)
      AddPin(-10, (10 * (k + j - 1) + 10) * p + 10, QStringLiteral("b") + QString::number(j), kIn, false);
    AddPin(-10, (20 * k + 10) * p + 20, QStringLiteral("упр"), kIn, false);
    for (int i = int(Pins.size()) - 1; i >= 0; --i) {
      if (Pins[i]->Direction == kOut)
        FreePin(Pins.takeAt(i));
    }
    for (int j = 1; j <= k; ++j)
      AddPin(Width + 10, 10 * j * p, QString::number(j), kOut, false);
    Height = (2 * k + 1) * p * 10 + 30;
  });
}

void TCommutatorElement::SetPinCounts(RecordReader& in, const ElementRecord& r)
{
  // K channels take 3K + 1 pin records.
  const qint64 channels = qMax(1, (r.InCount - 1) / 2);
  // Checked before any pin is made, so that a damaged count cannot start a huge layout. A stored 8
  // means ten pin records must still be left in the data.
  if (r.InCount < 0 || (3 * channels + 1) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("commutator of %1 inputs does not fit the data").arg(r.InCount), in.pos());
  SetChannels(r.InCount);
}

// ---------------------------------------------------------------------------
// Filter

TFilterElement::TFilterElement(TEntityOwner* owner) : TKindElement(owner, Kinds::Filter) {}

}  // namespace Entitys
