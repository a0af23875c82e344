#pragma once

#include "model/LogicElements.h"
#include "model/OptionsList.h"

#include <memory>

// The table-decoding CASE kinds, the commutator and the twelve-channel
// filter: elements with fixed pin layouts of their own (their rows are in
// KindTable.cpp); the CASE kinds carry their tables in their records and
// element-list blocks.
namespace Entitys {

// CASE with 8 inputs "0" … "7" and n outputs; owns its value table.
class TCaseElement : public TKindElement
{
public:
  TCaseElement(TEntityOwner* owner, int outputs);

  TOptionsList& Options() { return *m_options; }
  const TOptionsList& Options() const { return *m_options; }

protected:
  TCaseElement(TEntityOwner* owner, const TElementKind& kind, int outputs);
  // The range kind's text has no default line.
  virtual bool WritesDefault() const { return true; }
  // The tables after the pin records.
  void LoadExtras(RecordReader& in) override;
  void SaveExtras(RecordWriter& out) override;
  void WriteTableLines(QStringList& lines) const override;

private:
  std::unique_ptr<TOptionsList> m_options;
};

// CASE with 16 inputs "0" … "15".
class TCase16Element : public TCaseElement
{
public:
  TCase16Element(TEntityOwner* owner, int outputs);

protected:
  using TCaseElement::TCaseElement;
};

// CASE with masks: owns a (value, mask, output) table beside its values.
class TCaseMaskElement : public TCase16Element
{
public:
  TCaseMaskElement(TEntityOwner* owner, int outputs);

  TOptionsMaskList& Masks() { return *m_masks; }
  const TOptionsMaskList& Masks() const { return *m_masks; }

protected:
  void LoadExtras(RecordReader& in) override;
  void SaveExtras(RecordWriter& out) override;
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

protected:
  bool WritesDefault() const override { return false; }
};

// K channels: inputs a1 … aK, b1 … bK and the control "упр", outputs 1 … K.
class TCommutatorElement : public TKindElement
{
public:
  explicit TCommutatorElement(TEntityOwner* owner);

  // Lays the pins out again for max(1, (n − 1) / 2) channels.
  void SetChannels(int n);

protected:
  // The stored input count gives the channels.
  void SetPinCounts(RecordReader& in, const ElementRecord& r) override;
};

// Twelve channels A1 … A12 to B1 … B12 with the parameter input "P3".
class TFilterElement : public TKindElement
{
public:
  explicit TFilterElement(TEntityOwner* owner);
};

}  // namespace Entitys
