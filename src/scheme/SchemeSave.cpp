// Writing scheme, symbol, autosave and clipboard files. Every file is built
// in memory and written through a temporary that replaces the old file only
// when complete.
#include "scheme/Scheme.h"

#include "platform/AtomicFile.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/SchemeFormat.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QDebug>
#include <QFile>

using namespace Entitys;

namespace {

void writeFrame(RecordWriter& out, const QString& name, int version, int minX = 0, int minY = 0)
{
  out.writeName(StoredName::Field::SchemeHeader, name);
  out.padTo(SchemeFormat::kHeaderVersion);
  out.writeI32(version);
  out.writeI32(0);  // the count, filled in when the records are written
  out.writeU32(SchemeFormat::kMagic);
  out.writeBytes(QByteArray(SchemeFormat::kSignature, sizeof(SchemeFormat::kSignature)));
  out.padTo(SchemeFormat::kBlockOffset + SchemeFormat::kBlockClipMinX);
  out.writeI32(minX);
  out.writeI32(minY);
  out.padTo(SchemeFormat::kRecordsOffset);
}

void patchCount(QByteArray& bytes, int count)
{
  for (int i = 0; i < 4; ++i)
    bytes[SchemeFormat::kHeaderCount + i] = char((quint32(count) >> (8 * i)) & 0xFF);
}

[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes)
{
  QString error;
  if (AtomicFile::write(WinPath::toLocal(path), bytes, &error))
    return true;
  Ui::showMessage(QStringLiteral("Невозможно записать файл ") + path + QStringLiteral("\n") + error);
  return false;
}

// Whether the file holds these bytes already.
bool holds(const QString& path, const QByteArray& bytes)
{
  QFile file(WinPath::toLocal(path));
  return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

}  // namespace

QByteArray TScheme::SaveToBytes(const QString& headerName, int version, bool withChains)
{
  QByteArray bytes;
  bytes.reserve(SchemeFormat::kRecordsOffset + EntityCount() * 400);
  RecordWriter out(bytes);
  writeFrame(out, headerName, version);
  int count = 0;
  for (TEntity* entity : EntityList()) {
    entity->SaveToStream(out);
    ++count;
  }
  if (withChains) {
    for (const TChain* chain : Chains) {
      if (chain->Links.isEmpty())
        continue;  // a chain without links is not part of the drawing
      chain->SaveToStream(out);
      ++count;
    }
  }
  patchCount(bytes, count);
  return bytes;
}

bool TScheme::SaveToFile()
{
  if (FileName.isEmpty())
    return false;
  DeleteChain(nullptr);
  const QByteArray bytes = SaveToBytes(FileName, SchemeFormat::kSchemeVersion, true);
  ElementCount();
  // A drawing saved unchanged (as every translation saves the open ones)
  // leaves its file as it was: a new time on it would make the debug data
  // translated from it look out of date.
  if (!holds(FileName, bytes) && !writeFile(FileName, bytes))
    return false;  // still modified; the old file is intact
  UndoList.Clear();
  SetModified(false);
  return true;
}

bool TScheme::CheckSymbolRules()
{
  QStringList names;
  for (TElement* element = FirstElement(); element; element = NextElement()) {
    for (const QString& seen : names) {
      if (seen.compare(element->Name, Qt::CaseInsensitive) == 0) {
        Ui::showMessage(QStringLiteral(" Имя элемента ") + element->Name +
                        QStringLiteral("встречается более одного раза\n  Перед сохранением символа исправьте все ошибки в его схеме"));
        return false;
      }
    }
    names.append(element->Name);
  }
  const int order = CheckOrder(0);
  if (order == 2 || order == 3) {
    Ui::showMessage(QStringLiteral(" Перед сохранением символа схему требуется упорядочить. "));
    return false;
  }
  return true;
}

bool TScheme::SaveAsSymbol(const QString& name)
{
  if (name.indexOf(QStringLiteral(".qvy")) < 1 || !CheckSymbolRules())
    return false;
  const QByteArray bytes = SaveToBytes(FileName, SchemeFormat::kSymbolVersion, false);
  ElementCount();
  if (!writeFile(name, bytes))
    return false;
  UndoList.Clear();
  DuplicatesDropped = false;
  SetModified(false);
  return true;
}

bool TScheme::Autosave()
{
  // A copy only: the document, its undo list and its modified flag stay as
  // they are. Nothing to save for a document without a name or changes.
  if (FileName.isEmpty() || !Modified)
    return false;
  const QString name = AutosaveName();
  QString error;
  if (!AtomicFile::write(WinPath::toLocal(name), SaveToBytes(name, SchemeFormat::kSchemeVersion, true), &error)) {
    qWarning().noquote() << "autosave to" << name << "failed:" << error;
    return false;
  }
  AutosaveWritten = true;
  return true;
}

QByteArray TScheme::ClipboardBytes()
{
  int minX = InitModule ? InitModule->MaxWidth : 0, minY = InitModule ? InitModule->MaxHeight : 0;
  for (const TEntity* entity : Selection) {
    minX = qMin(minX, entity->GetX());
    minY = qMin(minY, entity->GetY());
  }
  QByteArray bytes;
  RecordWriter out(bytes);
  writeFrame(out, QString::fromLatin1(SchemeFormat::kClipboardName), Version, minX, minY);
  for (TEntity* entity : Selection)
    entity->SaveToStream(out);
  patchCount(bytes, int(Selection.size()));
  return bytes;
}

bool TScheme::CopyToClipboard()
{
  return writeFile(QString::fromLatin1(SchemeFormat::kClipboardFile), ClipboardBytes());
}
