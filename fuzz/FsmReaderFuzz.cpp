// Feeds arbitrary bytes to the state-machine file reader: it must refuse or
// load without crashing; a loaded machine is checked, writes its translator
// lines, simulates a few steps and saves to bytes that load again. The same
// bytes go to the state-machine element's pin reader and writer.
#include "fsm/FSM.h"
#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  ScriptedUi ui;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  {
    TFSMScheme doc;
    if (doc.LoadFromBytes(bytes, nullptr) == TFSMScheme::LoadResult::Loaded) {
      if (doc.CheckMessage().isEmpty()) {
        QStringList lines;
        doc.WriteTranslatorText(lines);
        QString inputs(doc.GetInputCount(), QLatin1Char('0'));
        for (int step = 0; step < 4; ++step) {
          doc.SetSimulationInputs(inputs);
          doc.SimulationStep();
          if (!inputs.isEmpty()) inputs[step % inputs.size()] = QLatin1Char('1');
        }
      }
      TFSMScheme again;
      if (again.LoadFromBytes(doc.SaveToBytes(QStringLiteral("fuzz.fsm")), nullptr) != TFSMScheme::LoadResult::Loaded)
        std::abort();
      doc.UndoList.Undo();
    }
  }
  // The element reads and rewrites the file's head in memory, as it does
  // the file's bytes: what it accepts it can read again.
  static const QString path = QStringLiteral("fuzz.fsm");
  TFSM element(nullptr);
  if (element.LoadPinsFromBytes(bytes, path)) {
    QByteArray saved = bytes;
    if (element.SavePinsToBytes(saved, path) && !element.LoadPinsFromBytes(saved, path))
      std::abort();
  }
  return 0;
}
