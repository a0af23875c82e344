// The document's selection, the edits the window runs on it and the
// clipboard file.
#include <QFile>
#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <vector>

#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "model/Entity.h"
#include "platform/AtomicFile.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

using namespace FSMEntitys;
using Entitys::Settings;

namespace {

void ReportLine(int line)
{
  Ui::showMessage(QStringLiteral("Ошибка в файле %1 стр. %2").arg(QStringLiteral("fsmScheme")).arg(line));
}

// Pasted objects must stay where a file can hold them and the window can
// scroll to them.
constexpr qint64 kMaxCoordinate = FSMFormat::kMaxCoordinate;
// A clipboard file past this size is no copy of a drawing.
constexpr qint64 kMaxClipboardBytes = 64 << 20;

bool Fits(qint64 v)
{
  return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}

// Where a pasted object may land: far enough inside that a transition end
// put back onto its state's circle, and a label given beside a state, still
// fit, so that a copy of what was pasted pastes again.
constexpr qint64 kLandingMargin = FSMEntitys::kMaxStateRadius + 20;
bool Lands(qint64 v)
{
  return v >= -kMaxCoordinate + kLandingMargin && v <= kMaxCoordinate - kLandingMargin;
}

// A state's new label goes 20 units right of and below it, or left and
// above where that would leave the landing room (a state pasted at its
// edge): what was pasted must copy and paste again.
int BesideState(int v)
{
  return Lands(qint64(v) + 20) ? v + 20 : v - 20;
}

const QString& NotACopyText()
{
  static const QString text = QStringLiteral("Буфер обмена не содержит фрагмента машины состояний!");
  return text;
}

// One record of a clipboard file: its kind and where its body starts.
struct ClipRecord {
  quint8 Kind;
  qint64 At;
};

// Reads an int32 of a record body at its offset.
qint32 FieldAt(const QByteArray& bytes, qint64 at)
{
  RecordReader in(bytes, at);
  return in.readI32();
}

}  // namespace

// Selection -----------------------------------------------------------------------

bool TFSMScheme::AddToSelection(TfsmEntity* object, bool select)
{
  if (!object) return false;
  Selection.append(object);
  object->SetSelected(select);
  return true;
}

bool TFSMScheme::SelectAt(int x, int y, bool select)
{
  Selection.clear();
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->HitTest(x, y, false)) AddToSelection(object, select);
  return !Selection.isEmpty();
}

int TFSMScheme::HitTestSelection(int x, int y)
{
  bool hit = false;
  for (TfsmEntity* object : Objects) {
    if (!object->IsLive() || !object->HitTest(x, y, false)) continue;
    if (object->Selected) return 1;
    hit = true;
  }
  return hit ? 2 : 0;
}

bool TFSMScheme::SelectInRect(bool select, const QRect& rect)
{
  Selection.clear();
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->InRect(rect, false)) {
      AddToSelection(object, select);
      object->SetInSelection(true);
    }
  return !Selection.isEmpty();
}

void TFSMScheme::ClearSelection()
{
  for (TfsmEntity* object : Objects) {
    if (!object->IsLive()) continue;
    // A picture changes only while hidden: the buffer keeps no stale one.
    if (object->Moved) {
      object->Hide();
      object->Moved = false;
    }
    object->SetShown(true);
    if (object->Selected) object->SetSelected(false);
    object->SetInSelection(false);
  }
  Selection.clear();
}

bool TFSMScheme::SelectionHasNonTransition() const
{
  return std::any_of(Selection.begin(), Selection.end(), [](const TfsmEntity* o) { return !o->IsTransition(); });
}

int TFSMScheme::GetSelectionRect(QRect& rect) const
{
  const TInitModule& s = Settings();
  int left = s.MaxWidth, top = s.MaxHeight, right = 0, bottom = 0;
  for (const TfsmEntity* object : Selection) {
    left = std::min(left, object->GetX());
    top = std::min(top, object->GetY());
    right = std::max(right, object->GetX() + 20);
    bottom = std::max(bottom, object->GetY() + 20);
  }
  rect.setCoords(left, top, right, bottom);
  return int(Selection.size());
}

void TFSMScheme::MoveSelection(int dx, int dy)
{
  // Everything that moves is hidden first and shown once at its new place:
  // a label moved before its owner would otherwise be drawn with its leader
  // stretched in between, a picture built for nothing.
  QList<TfsmEntity*> hidden;
  auto hide = [&hidden](TfsmEntity* object) {
    if (!object || !object->Shown) return;
    object->Hide();
    hidden.append(object);
  };
  for (TfsmEntity* object : Selection) {
    hide(object);
    if (!object->IsLabel()) hide(static_cast<TfsmElement*>(object)->Cond);
  }
  for (TfsmEntity* object : Selection) object->MoveBy(dx, dy);
  for (TfsmEntity* object : hidden) object->Show();
}

void TFSMScheme::ClearSelectionMoved()
{
  for (TfsmEntity* object : Selection) object->ClearMoved();
}

void TFSMScheme::EndMoveSelection()
{
  const QList<TfsmEntity*> selection = Selection;
  for (TfsmEntity* object : selection) {
    try {
      object->EndMove();
    } catch (const std::exception&) {
      Selection.clear();
      ReportLine(1007);
    }
  }
  for (TfsmLink* link : Links()) link->EndMove();
}

int TFSMScheme::EditSelection()
{
  const QList<TfsmEntity*> selection = Selection;
  for (TfsmEntity* object : selection) {
    try {
      // A state or transition that lost its label gets one to edit: without
      // it the machine could never pass the check again.
      if (object->IsLive() && !object->IsLabel()) GiveLabel(static_cast<TfsmElement*>(object));
      if (object->Edit()) SetModified(true);
    } catch (const std::exception&) {
      ReportLine(1032);
    }
  }
  return int(selection.size());
}

void TFSMScheme::DeleteSelection()
{
  UndoList.BeginGroup();
  const QList<TfsmEntity*> selection = Selection;
  for (TfsmEntity* object : selection) {
    try {
      object->Hide();
    } catch (const std::exception&) {
      ReportLine(793);
    }
  }
  for (TfsmEntity* object : selection) {
    try {
      Delete(object);
    } catch (const std::exception&) {
      ReportLine(810);
    }
  }
  Selection.clear();
  SetModified(true);
}

void TFSMScheme::FlipSelection()
{
  if (Selection.isEmpty()) return;
  int left = INT_MAX, right = INT_MIN;
  for (const TfsmEntity* object : Selection) {
    if (object->IsTransition()) {
      auto* link = static_cast<const TfsmLink*>(object);
      for (int i = 0; i < 4; ++i) {
        left = std::min(left, link->PX[i]);
        right = std::max(right, link->PX[i]);
      }
    } else if (object->IsLabel()) {
      auto* label = static_cast<const TfsmCond*>(object);
      left = std::min(left, label->X);
      right = std::max(right, label->X + label->BoxWidth);
    } else {
      auto* state = static_cast<const TfsmElement*>(object);
      left = std::min(left, state->X - state->Radius);
      right = std::max(right, state->X + state->Radius);
    }
  }
  // x becomes left + right - x.
  const qint64 sum = qint64(left) + right;
  for (TfsmEntity* object : Selection) {
    if (object->IsTransition()) {
      auto* link = static_cast<TfsmLink*>(object);
      link->Hide();
      for (int i = 0; i < 4; ++i) link->PX[i] = int(sum - link->PX[i]);
      link->Show();
    } else if (object->IsLabel()) {
      auto* label = static_cast<TfsmCond*>(object);
      label->MoveBy(int(sum - label->BoxWidth - 2 * qint64(label->X)), 0);
    } else {
      object->MoveBy(int(sum - 2 * qint64(object->X)), 0);
    }
  }
  EndMoveSelection();
  SetModified(true);
}

TfsmCond* TFSMScheme::GiveLabel(TfsmElement* object)
{
  if (!object || !object->IsLive() || object->IsLabel() || object->LiveCond()) return nullptr;
  TfsmCond* label = nullptr;
  if (object->IsTransition()) {
    label = InsertCondition(static_cast<TfsmLink*>(object));
    label->SetX(object->GetX());
    label->SetY(object->GetY());
    label->SetAnchor(object->GetX(), object->GetY());
    label->SetPattern(QString(GetInputCount(), QLatin1Char('0')));
  } else {
    label = InsertOutputValue(object);
    const int x = BesideState(object->GetX()), y = BesideState(object->GetY());
    label->SetX(x);
    label->SetY(y);
    label->SetAnchor(x, y);
    label->SetPattern(QString(GetOutputCount(), QLatin1Char('0')));
  }
  label->SetOwner(object);
  return label;
}

// Clipboard -----------------------------------------------------------------------

QByteArray TFSMScheme::ClipboardBytes()
{
  const TInitModule& s = Settings();
  int minX = s.MaxWidth, minY = s.MaxHeight;
  for (const TfsmEntity* object : Selection) {
    minX = std::min(minX, object->GetX());
    minY = std::min(minY, object->GetY());
  }
  // Numbered as a save numbers them: a copied label names its copied owner
  // and nothing else (an owner left out is written as none).
  for (TfsmEntity* object : Objects) object->SetFileNumber(0);
  int fileNumber = 0;
  for (TfsmEntity* object : Selection) object->SetFileNumber(++fileNumber);

  QByteArray bytes;
  RecordWriter out(bytes);
  out.writeName(StoredName::Field::MachineHeader, QStringLiteral("clipboard"));
  out.padTo(FSMFormat::kHeaderVersion);
  out.writeI32(FSMFormat::kVersion);
  out.writeI32(int(Selection.size()));
  out.writeU32(FSMFormat::kMagic);
  out.writeBytes(QByteArrayLiteral("Marvesund"));
  out.padTo(FSMFormat::kBlockAt + FSMFormat::kBlockMinX);
  out.writeI32(minX);
  out.writeI32(minY);
  out.padTo(FSMFormat::kBlockAt + FSMFormat::kBlockSize);
  for (TfsmEntity* object : Selection) {
    out.writeU8(object->Kind());
    object->SaveToStream(out);
  }
  return bytes;
}

bool TFSMScheme::CopyToClipboard(const QString& path, QString* error)
{
  QString reason;
  if (AtomicFile::write(path, ClipboardBytes(), &reason)) return true;
  if (error) *error = QStringLiteral("Ошибка записи файла ") + path + QStringLiteral("\n") + reason;
  return false;
}

bool TFSMScheme::PasteFromClipboard(const QString& path, int x, int y, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxClipboardBytes) {
    if (error) *error = NotACopyText();
    return false;
  }
  return PasteFromBytes(file.readAll(), x, y, error);
}

bool TFSMScheme::PasteFromBytes(const QByteArray& bytes, int x, int y, QString* error)
{
  // Everything is checked before anything is made: the frame, every
  // record's kind and size, the end of the file, and every point where it
  // would land. A scheme's copy shares the name and the magic number.
  std::vector<ClipRecord> records;
  qint64 dx = 0, dy = 0;
  try {
    RecordReader in(bytes);
    in.require(FSMFormat::kBlockAt + FSMFormat::kBlockSize);
    in.seek(FSMFormat::kHeaderVersion);
    const int version = in.readI32();
    const qint64 count = in.readI32();
    if (version != FSMFormat::kVersion || in.readU32() != FSMFormat::kMagic) throw FormatError(NotACopyText());
    in.seek(FSMFormat::kBlockAt + FSMFormat::kBlockMinX);
    const qint64 minX = in.readI32(), minY = in.readI32();
    in.seek(FSMFormat::kBlockAt + FSMFormat::kBlockSize);
    if (count < 0 || count > in.bytesLeft() / (1 + FSMFormat::kTransitionSize)) throw FormatError(NotACopyText());
    dx = qint64(x) - minX;
    dy = qint64(y) - minY;
    auto land = [&](qint64 px, qint64 py) {
      if (!Lands(px + dx) || !Lands(py + dy) || !Fits(px) || !Fits(py)) throw FormatError(NotACopyText());
    };
    for (qint64 i = 0; i < count; ++i) {
      const quint8 kind = in.readU8();
      const int size = FSMFormat::RecordSize(kind);
      if (size < 0) throw FormatError(NotACopyText());
      in.require(size);
      const qint64 at = in.pos();
      if (kind == fsmState) {
        land(FieldAt(bytes, at + FSMFormat::kStateX), FieldAt(bytes, at + FSMFormat::kStateY));
      } else if (kind == fsmLabel) {
        land(FieldAt(bytes, at + FSMFormat::kLabelX), FieldAt(bytes, at + FSMFormat::kLabelY));
        land(FieldAt(bytes, at + FSMFormat::kLabelAnchorX), FieldAt(bytes, at + FSMFormat::kLabelAnchorY));
      } else {
        for (int p = 0; p < 4; ++p)
          land(FieldAt(bytes, at + FSMFormat::kLinkPoints + 8 * p), FieldAt(bytes, at + FSMFormat::kLinkPoints + 8 * p + 4));
      }
      records.push_back({kind, at});
      in.skip(size);
    }
    if (!in.atEnd()) throw FormatError(NotACopyText());
  } catch (const FormatError&) {
    if (error) *error = NotACopyText();
    return false;
  }

  // States first, then transitions (which bind to the states under their
  // ends), then the labels of copied owners; a reset transition is kept
  // once per machine, so a copied one is passed over.
  Selection.clear();
  m_loading = true;
  m_byFileNumber.clear();
  QList<TfsmEntity*> pasted;
  for (int pass = 0; pass < 3; ++pass)
    for (const ClipRecord& record : records) {
      const bool wanted = pass == 0 ? record.Kind == fsmState
                                    : pass == 1 ? record.Kind == fsmTransition : record.Kind == fsmLabel;
      if (!wanted) continue;
      if (record.Kind == fsmLabel) {
        const int owner = FieldAt(bytes, record.At + FSMFormat::kLabelOwner);
        if (owner == 0 || !m_byFileNumber.contains(owner)) continue;
      }
      std::unique_ptr<TfsmEntity> made;
      if (record.Kind == fsmState)
        made = std::make_unique<TfsmElement>(Owner, this);
      else if (record.Kind == fsmTransition)
        made = std::make_unique<TfsmLink>(Owner, this);
      else
        made = std::make_unique<TfsmCond>(Owner, this);
      TfsmEntity* object = made.release();
      Add(object, false);  // the document owns it from here
      RecordReader in(bytes, record.At);
      object->LoadFromStream(in);
      if (record.Kind != fsmLabel) {
        const int fileNumber = FieldAt(bytes, record.At);
        if (fileNumber != 0 && !m_byFileNumber.contains(fileNumber)) m_byFileNumber.insert(fileNumber, object);
      }
      pasted.append(object);
    }
  m_loading = false;
  m_byFileNumber.clear();

  // A state or transition whose label was not copied stays without one:
  // the check names it until the user gives it a value of its own, rather
  // than passing it with one nobody chose. Its dialog offers one to edit.
  for (TfsmEntity* object : pasted) object->MoveBy(int(dx), int(dy));
  for (TfsmEntity* object : pasted) {
    AddToSelection(object, true);
    object->Moved = true;
    object->SetShown(true);
  }
  if (!pasted.isEmpty()) SetModified(true);
  return true;
}
