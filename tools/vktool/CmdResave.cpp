// vktool resave: loads a scheme or symbol file into a window-less document
// and writes it again in the format of its kind (schemes version 7 with
// chains, symbols version 6 without). The header keeps the name stored in
// the input, so resaving a file the program wrote gives the same bytes.
#include "VkCommand.h"

#include "platform/AtomicFile.h"
#include "platform/RecordIO.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"

#include <QFile>
#include <QTextStream>

namespace {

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
