#pragma once

#include "model/LogicElements.h"
#include "model/OptionsList.h"
#include "model/RecordFormat.h"

#include <memory>

// The table-decoding CASE kinds, the commutator and the twelve-channel
// filter: elements with fixed pin layouts of their own; the CASE kinds carry
// their tables in their records and element-list blocks.
namespace Entitys {

// CASE with 8 inputs "0" … "7" and n outputs; owns its value table.
class TCaseElement : public TKindElement
{
public:
  TCaseElement(TEntityOwner* owner, int outputs);

  TOptionsList& Options() { return *m_options; }
  const TOptionsList& Options() const { return *m_options; }

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

protected:
  TCaseElement(TEntityOwner* owner, int outputs, const char* name, const char* type);
  // Inputs "0" … "7" and the outputs at the current pitch.
  void LayoutBase(int outputs);
  // Inputs "8" … "15" of the 16-input kinds.
  void AddHighInputs();
  virtual quint8 KindByte() const { return RecordFormat::KindCase; }
  virtual bool WritesDefault() const { return true; }
  // The tables of the record after the pin records.
  virtual void LoadTables(RecordReader& in);
  virtual void SaveTables(RecordWriter& out);
  // Lines before the pins: the table lines.
  virtual void WriteTableLines(QStringList& lines) const;

private:
  std::unique_ptr<TOptionsList> m_options;
};

// CASE with 16 inputs "0" … "15".
class TCase16Element : public TCaseElement
{
public:
  TCase16Element(TEntityOwner* owner, int outputs);
  bool Edit() override;
  void SetPinPitch(int pitch) override;

protected:
  TCase16Element(TEntityOwner* owner, int outputs, const char* name, const char* type);
  quint8 KindByte() const override { return RecordFormat::KindCase16; }
  // Height after a pitch change: 160·p + 10 here, fitted to the pins in the
  // masked and range kinds.
  virtual bool FixedHeight() const { return true; }
};

// CASE with masks: owns a (value, mask, output) table beside its values.
class TCaseMaskElement : public TCase16Element
{
public:
  TCaseMaskElement(TEntityOwner* owner, int outputs);

  TOptionsMaskList& Masks() { return *m_masks; }
  const TOptionsMaskList& Masks() const { return *m_masks; }

  bool Edit() override;

protected:
  quint8 KindByte() const override { return RecordFormat::KindCaseMask; }
  bool FixedHeight() const override { return false; }
  void LoadTables(RecordReader& in) override;
  void SaveTables(RecordWriter& out) override;
  void WriteTableLines(QStringList& lines) const override;

private:
  std::unique_ptr<TOptionsMaskList> m_masks;
};

// CASE of value ranges; its text carries no default line.
class TCaseDiapElement : public TCase16Element
{
public:
  // The range kind always has 6 outputs; the argument is not used.
  TCaseDiapElement(TEntityOwner* owner, int outputs = 6);
  bool Edit() override;

protected:
  quint8 KindByte() const override { return RecordFormat::KindCaseDiap; }
  bool FixedHeight() const override { return false; }
  bool WritesDefault() const override { return false; }
};

// K channels: inputs a1 … aK, b1 … bK and the control "упр", outputs 1 … K.
class TCommutatorElement : public TKindElement
{
public:
  explicit TCommutatorElement(TEntityOwner* owner);

  // Lays the pins out again for max(1, (n − 1) / 2) channels.
  void SetChannels(int n);

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
};

// Twelve channels A1 … A12 to B1 … B12 with the parameter input "P3".
class TFilterElement : public TKindElement
{
public:
  explicit TFilterElement(TEntityOwner* owner);

  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& list) override;
  void SetPinPitch(int pitch) override;

private:
  void Layout();
};

}  // namespace Entitys
