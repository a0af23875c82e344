#pragma once

#include "model/ElementKind.h"
#include "model/Entity.h"

// The logic element kinds that a user places in a scheme: gates, triggers,
// counters, the decoder, the byte comparator, the timers and the conditional
// jump. What each kind is lives in its row (model/ElementKind.h); the
// classes add only what a kind has of its own. The scheme document owns them.
namespace Entitys {

// An element of a described kind: its record, re-layout, dialog and
// element-list block come from its row.
class TKindElement : public TElement
{
public:
  // Takes the row's Name and Type and lays out the pins with the count n.
  TKindElement(TEntityOwner* owner, const TElementKind& kind, int n = 0);

  const TElementKind& Kind;  // a row of the table, never freed

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

  // For the rows' layouts: frees every pin; height = max(inputs, outputs) *
  // pitch * 10 + 10.
  void ClearPins();
  void FitHeight();

protected:
  // Counts: makes the pins match the stored counts.
  virtual void SetPinCounts(RecordReader& in, const ElementRecord& r);
  // Extras: what the kind stores after its pin records.
  virtual void LoadExtras(RecordReader&) {}
  virtual void SaveExtras(RecordWriter&) {}
  // The first line of the block; Name + " " + Type by default.
  virtual QString HeaderText() const;
  // Lines between the header and the pins (the CASE tables).
  virtual void WriteTableLines(QStringList&) const {}

  // Reads the inner kind byte 3 of the element part and the 232-byte element
  // record; a different inner byte means a damaged file.
  static ElementRecord ReadElementPart(RecordReader& in);
  // Every pin, in list order, reads its own record; the records must leave
  // the numbers of inputs and outputs as they were.
  void ReadPinRecords(RecordReader& in);
  void CheckPinDirections(const RecordReader& in, int inputs, int outputs) const;
  // Makes one side hold exactly n pins, keeping names and inversions by
  // position; unlike SetInCount/SetOutCount a stored 0 empties the side, so
  // a record never makes the reader consume pin records it does not hold.
  // A count that the bytes left cannot hold throws FormatError.
  void SetSideCounts(RecordReader& in, int inCount, int outCount);

  // Names and inversions of the pins by direction and position; a re-layout
  // after the pin records gives them back, so a reloaded element writes the
  // same lines as the one that was saved.
  struct PinAttributes {
    QList<QPair<QString, bool>> inputs, outputs;
  };
  PinAttributes SavePinAttributes() const;
  void RestorePinAttributes(const PinAttributes& attributes);
  // SetPinPitch with the stored pitch, keeping what the pin records said.
  void ApplyStoredPitch(int pitch);

private:
  void ReadFirstPinOnly(RecordReader& in);
};

// AND and OR: one output, one input until the inserting command sets the
// count; stored as generic elements.
class TAndElement : public TKindElement
{
public:
  explicit TAndElement(TEntityOwner* owner);
};

class TOrElement : public TKindElement
{
public:
  explicit TOrElement(TEntityOwner* owner);
};

// XOR: stored as a generic element; a reloaded one is a plain TElement with
// the keyword "xor".
class TXorElement : public TKindElement
{
public:
  explicit TXorElement(TEntityOwner* owner);
};

class TD8TriggerElement : public TKindElement
{
public:
  explicit TD8TriggerElement(TEntityOwner* owner);
};

class TD8RSCounterElement : public TKindElement
{
public:
  explicit TD8RSCounterElement(TEntityOwner* owner);
};

class TByteCompareElement : public TKindElement
{
public:
  explicit TByteCompareElement(TEntityOwner* owner);
};

class TCounterElement : public TKindElement
{
public:
  explicit TCounterElement(TEntityOwner* owner);
};

class TReverCounterElement : public TKindElement
{
public:
  explicit TReverCounterElement(TEntityOwner* owner);
};

class TDecoderElement : public TKindElement
{
public:
  explicit TDecoderElement(TEntityOwner* owner);
};

// The delay of both timers: stored after the pins, painted under the box and
// written in the header as a number of PLC cycles.
class TTimerBase : public TKindElement
{
public:
  using TKindElement::TKindElement;
  qint32 Time = 100;  // delay in milliseconds

  void SetTime(qint32 ms);
  // The delay in PLC cycles: 1 below one cycle, else rounded to the nearest
  // cycle (halves up); a cycle setting of 0 or less counts as 1 ms.
  int PeriodCount() const;
  static int PeriodCount(qint32 timeMs, int cycleMs);
  // n * cycle + "ms.".
  QString LabelText() const;

  void PaintTo(TCanvas* canvas) override;

protected:
  void LoadExtras(RecordReader& in) override;
  void SaveExtras(RecordWriter& out) override;
  QString HeaderText() const override;
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;
};

class TTimerElement : public TTimerBase
{
public:
  explicit TTimerElement(TEntityOwner* owner);
  int UndoKind() const override { return 5; }
};

// The pre-timer: a timer with n extra inputs named "0", "1", ….
class TPredTimerElement : public TTimerBase
{
public:
  TPredTimerElement(TEntityOwner* owner, int extraInputs);
};

// RS trigger; a stored D trigger comes back as this class with the keyword
// "dtrigger" and the pins D, C, Q, Q.
class TTriggerElement : public TKindElement
{
public:
  explicit TTriggerElement(TEntityOwner* owner);

protected:
  using TKindElement::TKindElement;
};

class TDTriggerElement : public TTriggerElement
{
public:
  explicit TDTriggerElement(TEntityOwner* owner);
};

class TDRSTriggerElement : public TKindElement
{
public:
  explicit TDRSTriggerElement(TEntityOwner* owner);
};

// The conditional jump to the start or to an element of another scheme.
class TGotoElement : public TKindElement
{
public:
  explicit TGotoElement(TEntityOwner* owner);

  QString TargetScheme;   // as listed in the project
  bool ToElement = false;
  QString TargetElement;  // overwritten by every element-list write

  void WriteTranslatorText(QStringList& list) override;

protected:
  void LoadExtras(RecordReader& in) override;
  void SaveExtras(RecordWriter& out) override;
};

}  // namespace Entitys
