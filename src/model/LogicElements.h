#pragma once

#include "model/Entity.h"

// The logic element kinds that a user places in a scheme: gates, triggers,
// counters, the decoder, the byte comparator, the timers and the conditional
// jump. Each fixes its default name, keyword, pins, box, kind byte, dialog,
// pin re-layout on a new pitch, record reader and element-list block. The
// scheme document owns them.
namespace Entitys {

class TElementBlock;

// Shared by the kinds: record reading steps, pin re-layout and element-list
// blocks of the writer families.
class TKindElement : public TElement
{
public:
  using TElement::TElement;

protected:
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
  // Frees every pin.
  void ClearPins();
  // Height = max(inputs, outputs) * pitch * 10 + 10.
  void FitHeight();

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

  // Blocks of the writer families.
  void WriteCounterBlock(QStringList& list);
  void WritePlainBlock(QStringList& list, bool checkType, const QString& header);
  void WriteTimerBlock(QStringList& list, int periods);
};

// AND: one output, one input until the inserting command sets the count.
class TAndElement : public TElement
{
public:
  explicit TAndElement(TEntityOwner* owner);
};

class TOrElement : public TElement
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
  bool Edit() override;
  void WriteTranslatorText(QStringList& list) override;
};

class TD8TriggerElement : public TKindElement
{
public:
  explicit TD8TriggerElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout();
};

class TD8RSCounterElement : public TKindElement
{
public:
  explicit TD8RSCounterElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

private:
  void AddInputs();
};

class TByteCompareElement : public TKindElement
{
public:
  explicit TByteCompareElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout();
};

class TCounterElement : public TKindElement
{
public:
  explicit TCounterElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;
};

class TReverCounterElement : public TKindElement
{
public:
  explicit TReverCounterElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;
};

class TDecoderElement : public TKindElement
{
public:
  explicit TDecoderElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;
};

// The delay label under the box of both timers.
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
  void WriteTranslatorText(QStringList& list) override;

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;
};

class TTimerElement : public TTimerBase
{
public:
  explicit TTimerElement(TEntityOwner* owner);
  bool Edit() override;
  int UndoKind() const override { return 5; }
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout();
};

// The pre-timer: a timer with n extra inputs named "0", "1", ….
class TPredTimerElement : public TTimerBase
{
public:
  TPredTimerElement(TEntityOwner* owner, int extraInputs);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout(int extraInputs);
};

// RS trigger; a stored D trigger comes back as this class with the keyword
// "dtrigger" and the pins D, C, Q, Q.
class TTriggerElement : public TKindElement
{
public:
  explicit TTriggerElement(TEntityOwner* owner);
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;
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
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout();
};

// The conditional jump to the start or to an element of another scheme.
class TGotoElement : public TKindElement
{
public:
  explicit TGotoElement(TEntityOwner* owner);

  QString TargetScheme;   // as listed in the project
  bool ToElement = false;
  QString TargetElement;  // overwritten by every element-list write

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
};

}  // namespace Entitys
