// Feeds arbitrary bytes to the state-machine paste: it must refuse them whole
// (creating nothing) or paste them; a pasted machine must copy again, and
// that copy must paste again at its own corner. (Elsewhere it may be
// refused: objects spread wider than a drawing holds cannot all be moved.)
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  ScriptedUi ui;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TFSMScheme doc;
  doc.SetInputNames({QStringLiteral("a"), QStringLiteral("b")});
  doc.SetOutputNames({QStringLiteral("q")});
  QString error;
  if (!doc.PasteFromBytes(bytes, 40, 60, &error)) {
    if (!doc.Objects.isEmpty() || error.isEmpty())
      std::abort();  // a refusal creates nothing and says why
    return 0;
  }
  doc.EndMoveSelection();
  (void)doc.CheckMessage();
  QStringList lines;
  doc.WriteTranslatorText(lines);
  const QByteArray copy = doc.ClipboardBytes();
  const qint32 cornerX = qFromLittleEndian<qint32>(copy.constData() + FSMFormat::kBlockAt + FSMFormat::kBlockMinX);
  const qint32 cornerY = qFromLittleEndian<qint32>(copy.constData() + FSMFormat::kBlockAt + FSMFormat::kBlockMinY);
  TFSMScheme again;
  if (!again.PasteFromBytes(copy, cornerX, cornerY, &error))
    std::abort();  // what the editor copies it can paste
  doc.DeleteSelection();
  doc.UndoList.Undo();
  (void)doc.SaveToBytes(QStringLiteral("fuzz.fsm"));
  return 0;
}
