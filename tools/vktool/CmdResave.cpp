// vktool resave: loads a scheme, symbol or state-machine file into a
// window-less document and writes it again in the format of its kind
// (schemes version 7 with chains, symbols version 6 without, state machines
// version 8). The header keeps the name stored in the input, so resaving a
// file the program wrote gives the same bytes.
#include "VkCommand.h"

#include "fsm/FSM.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "platform/AtomicFile.h"
#include "platform/RecordIO.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"

#include <QFile>
#include <QTextStream>

namespace {

int resaveMachine(const QByteArray& bytes, const QString& out)
{
  QTextStream err(stderr);
  QString storedName;
  if (bytes.size() >= FSMFormat::kHeaderSize) {
    RecordReader header(bytes);
    storedName = header.readShortString(FSMFormat::kHeaderNameCapacity);
  }
  TFSMScheme doc;
  QStringList messages;
  const bool loaded = doc.LoadFromBytes(bytes, &messages) == TFSMScheme::LoadResult::Loaded;
  for (const QString& text : messages)
    err << text << '\n';
  if (!loaded)
    return VkRefused;
  QString error;
  if (!AtomicFile::write(out, doc.SaveToBytes(storedName), &error)) {
    err << "cannot write " << out << ": " << error << '\n';
    return VkRefused;
  }
  QTextStream(stdout) << "resaved " << doc.States().size() << " states, " << doc.Links().size() << " transitions\n";
  return VkOk;
}

int run(const QStringList& args)
{
  QTextStream err(stderr);
  if (args.size() != 2)
    return VkUsage;
  const QString in = args[0], out = args[1];
  ScriptedUi ui;  // messages go to stderr, nothing waits for a click

  QFile file(in);
  if (!file.open(QIODevice::ReadOnly)) {
    err << "cannot read " << in << ": " << file.errorString() << '\n';
    return VkRefused;
  }
  const QByteArray bytes = file.readAll();
  if (in.endsWith(QStringLiteral(".fsm"), Qt::CaseInsensitive))
    return resaveMachine(bytes, out);
  TFSM::InstallKind();  // schemes may hold state-machine elements
  QString storedName;
  if (bytes.size() >= SchemeFormat::kHeaderSize) {
    RecordReader header(bytes);
    storedName = header.readShortString(SchemeFormat::kHeaderNameCapacity);
  }

  TScheme doc(nullptr);
  doc.SetFileName(in);
  QString message;
  const bool loaded = doc.LoadFromBytes(bytes, &message) == TScheme::LoadResult::Loaded;
  for (const QString& text : ui.texts())
    err << text << '\n';
  if (!loaded) {
    err << message << '\n';
    return VkRefused;
  }

  QByteArray saved;
  if (in.contains(QStringLiteral(".qvy"))) {
    if (!doc.CheckSymbolRules()) {
      err << ui.lastText() << '\n';
      return VkRefused;
    }
    saved = doc.SaveToBytes(storedName, SchemeFormat::kSymbolVersion, false);
  } else {
    doc.DeleteChain(nullptr);
    saved = doc.SaveToBytes(storedName, SchemeFormat::kSchemeVersion, true);
  }
  QString error;
  if (!AtomicFile::write(out, saved, &error)) {
    err << "cannot write " << out << ": " << error << '\n';
    return VkRefused;
  }
  QTextStream(stdout) << "resaved " << doc.ElementCount() << " elements, " << doc.Chains.size() << " chains\n";
  return VkOk;
}

const VkCommand cmd("resave", "IN OUT", &run);

}  // namespace
