// Feeds arbitrary bytes to the scheme-file reader (as a scheme and as the
// clipboard file): it must refuse or load without crashing; a loaded scheme
// must save and load back to the same bytes and write its element lines.
// State-machine elements are read too (their machines are not there: their
// lines report the missing file).
#include "fsm/FSM.h"
#include "model/TranslatorServices.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"

#include <QByteArray>
#include <QtMessageHandler>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class QuietTranslator : public Entitys::TTranslatorServices
{
public:
  void AddError(const QString&) override {}
  int ResolveGotoTarget(const QString&, const QString&, int&, const QString&, QString&) override { return 1; }
};

// The reader logs each damaged file it refuses: the fuzzer feeds thousands a
// second, and the log would be most of its work.
QtMessageHandler g_previousHandler = nullptr;

void dropRefusals(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (type == QtWarningMsg && message.startsWith(QLatin1String("refusing ")))
    return;
  if (g_previousHandler)
    g_previousHandler(type, context, message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = [] {
    g_previousHandler = qInstallMessageHandler(dropRefusals);
    return true;
  }();
  (void)quiet;
  static QuietTranslator translator;
  Entitys::SetTranslatorServices(&translator);
  TFSM::InstallKind();
  ScriptedUi ui;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  {
    TScheme doc(nullptr);
    doc.SetFileName(QStringLiteral("fuzz.qvs"));
    if (doc.LoadFromBytes(bytes, nullptr) == TScheme::LoadResult::Loaded) {
      // What the program writes it reads back; from the second generation on
      // the bytes no longer change (the first may renumber links and move
      // junction records behind the others).
      QByteArray generation = doc.SaveToBytes(doc.FileName, 7, true);
      QByteArray previous;
      for (int i = 0; i < 2; ++i) {
        TScheme again(nullptr);
        again.SetFileName(doc.FileName);
        if (again.LoadFromBytes(generation, nullptr) != TScheme::LoadResult::Loaded)
          std::abort();
        previous = generation;
        generation = again.SaveToBytes(doc.FileName, 7, true);
      }
      if (generation != previous)
        std::abort();
      QStringList lines;
      for (Entitys::TElement* e : doc.ElementList())
        e->WriteTranslatorText(lines);
      doc.CheckOrder(0);
      for (Entitys::TElement* e = doc.NextInOrder(true); e; e = doc.NextInOrder(false)) {
      }
      doc.SetOrderByNames();
    }
  }
  {
    TScheme target(nullptr);
    target.PasteFromBytes(bytes, 10, 20, nullptr);
  }
  return 0;
}
