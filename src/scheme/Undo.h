#pragma once

#include "model/EntityOwner.h"

#include <QString>

#include <deque>
#include <memory>

class TScheme;

// One undo record: an entity was created, deleted, or is about to move or
// change. Entities are named by their identifier, never by pointer.
struct TUndoElement {
  int Number = 0;          // the entity's Id (for a pin, its parent's)
  quint8 Op = 0;           // 0 created, 1 deleted, 2 moved
  bool GroupStart = false; // oldest record of its undo step
  QString PinName;         // deleted pin, at most 80 characters
  int X = 0, Y = 0;
  int X1 = 0, Y1 = 0;      // an element's right and bottom; a link's end
  quint8 PinDirection = 0;
  bool Selected = false;
  bool Mirrored = false;   // moved: the mirroring before a flip (or a drag)
  qint32 Color = 0;
  int Kind = 0;            // deleted: 1 link, 3 driver pin, 4 connector, 5 timer, 6 pin, else 0
};

// The undo list of one scheme document: records grouped into steps; Undo
// reverses the latest step, newest record first. Owned by the document.
class TUndoList final : public Entitys::TUndoRecorder
{
  Q_DISABLE_COPY(TUndoList)

public:
  explicit TUndoList(TScheme* owner);
  ~TUndoList() override;

  bool NextStartsGroup = true;
  bool Recording = true;

  void Clear();
  void BeginGroup() { NextStartsGroup = true; }
  void Push(int op, Entitys::TEntity* entity) override;
  void Undo();
  TScheme* GetScheme() const { return m_owner; }

  int Count() const { return int(m_records.size()); }
  bool IsEmpty() const { return m_records.empty(); }
  const TUndoElement& Top() const { return *m_records.back(); }

private:
  std::deque<std::unique_ptr<TUndoElement>> m_records;  // newest at the back
  TScheme* m_owner;                                    // not owned
};
