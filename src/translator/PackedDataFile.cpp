/*
 * Builds the packed copy of a data file with the sources archive behind it, and finds that archive
 * again from the end of such a file. Writing copies the data, a zero pad and the archive in turn,
 * then records the archive's length twice; reading goes backwards from those two lengths to the
 * pad. The translator's log drives the writing after a translation without errors and turns a
 * failure into a log line and a warning, leaving its error count alone.
 */
#include "translator/PackedDataFile.h"

#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "translator/LogFile.h"
#include "translator/TranslationSteps.h"
#include "translator/TranslatorHost.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <array>

namespace PackedDataFile {

namespace {

// Large blocks: a 50 MB archive is copied in a few dozen reads.
constexpr qint64 kCopyBlock = 1 << 20;

// A short read counts as a failure, so a caller gets either the full size or false.
bool readExactly(QIODevice& file, qint64 offset, char* into, qint64 size)
{
  return file.seek(offset) && file.read(into, size) == size;
}

// Appends the whole of in to out; the number of bytes copied in copied.
bool copyAll(QFile& in, QSaveFile& out, qint64& copied, QString& error)
{
  QByteArray block(kCopyBlock, Qt::Uninitialized);
  // The count restarts at each call, so after the second copy in write it holds the archive's
  // length alone, which is what the trailer needs.
  copied = 0;
  for (;;) {
    const qint64 got = in.read(block.data(), block.size());
    if (got < 0) {
      error = in.errorString();
      return false;
    }
    if (got == 0)
      return true;
    if (out.write(block.constData(), got) != got) {
      error = out.errorString();
      return false;
    }
    copied += got;
  }
}

bool openForReading(QFile& file, QString& error)
{
  if (file.open(QIODevice::ReadOnly))
    return true;
  error = file.fileName() + QStringLiteral(": ") + file.errorString();
  return false;
}

}  // namespace

std::optional<ArchiveSpan> locateArchive(QIODevice& file)
{
  const qint64 size = file.size();
  // A file shorter than 18 bytes cannot hold pad and trailer, and the seek below would get a
  // negative offset.
  if (size < kOverhead)
    return std::nullopt;
  std::array<char, kTrailerSize> trailer{};
  if (!readExactly(file, size - kTrailerSize, trailer.data(), kTrailerSize))
    return std::nullopt;
  // Widened to 64 bits, so that adding kOverhead to a length near 4 GiB cannot wrap round in the
  // test below.
  const qint64 first = qFromLittleEndian<quint32>(trailer.data());
  const qint64 second = qFromLittleEndian<quint32>(trailer.data() + kLengthSize);
  // The size test also keeps offset - kPadSize from going below 0; a data part of 0 bytes still
  // passes.
  if (first != second || first == 0 || first + kOverhead > size)
    return std::nullopt;
  // For 1000 data bytes and a 200 byte archive the file has 1218 bytes: 1218 - 8 - 200 gives
  // offset 1010, and the pad fills 1000 to 1009.
  const qint64 offset = size - kTrailerSize - first;
  std::array<char, kPadSize> pad{};
  if (!readExactly(file, offset - kPadSize, pad.data(), kPadSize))
    return std::nullopt;
  for (const char c : pad) {
    if (c != 0)
      return std::nullopt;
  }
  return ArchiveSpan{offset, first};
}

bool write(const QString& packedPath, const QString& dataPath, const QString& archivePath, QString* error)
{
  QString reason;
  auto fail = [&](const QString& text) {
    if (error)
      *error = text;
    return false;
  };
  QFile data(dataPath);
  QFile archive(archivePath);
  if (!openForReading(data, reason) || !openForReading(archive, reason))
    return fail(reason);
  // Tested before the output is opened, so an oversized archive is refused without copying
  // anything.
  if (archive.size() > kMaxArchiveSize)
    return fail(archivePath + QStringLiteral(": архив больше 4 ГБ"));

  QSaveFile out(packedPath);
  if (!out.open(QIODevice::WriteOnly))
    return fail(packedPath + QStringLiteral(": ") + out.errorString());
  qint64 copied = 0;
  if (!copyAll(data, out, copied, reason))
    return fail(reason);
  const QByteArray pad(kPadSize, '\0');
  if (out.write(pad) != pad.size())
    return fail(out.errorString());
  if (!copyAll(archive, out, copied, reason))
    return fail(reason);
  // The archive may have grown since its size was checked.
  if (copied > kMaxArchiveSize)
    return fail(archivePath + QStringLiteral(": архив больше 4 ГБ"));
  std::array<char, kTrailerSize> trailer{};
  qToLittleEndian<quint32>(quint32(copied), trailer.data());
  qToLittleEndian<quint32>(quint32(copied), trailer.data() + kLengthSize);
  // Nothing appears under packedPath before commit; a return above this point destroys the
  // uncommitted QSaveFile, which discards its temporary file.
  if (out.write(trailer.data(), kTrailerSize) != kTrailerSize || !out.commit())
    return fail(packedPath + QStringLiteral(": ") + out.errorString());
  return true;
}

}  // namespace PackedDataFile

// Does nothing without a project, after a run with errors, or when the data file is absent, so a
// packed file is made only from the result of an error-free run.
void TLogFile::AppendSourcesArchive(TTranslatorProject* project, const QString& archive)
{
  if (!project || ErrorCount != 0)
    return;
  const QString folder = project->GetProjectDir();
  const QString data = WinPath::toLocal(WinPath::join(folder, TranslationSteps::dataFileName()));
  if (!QFileInfo::exists(data))
    return;
  const QString packed =
      WinPath::toLocal(WinPath::join(folder, QString::fromUtf16(PackedDataFile::kFileName)));
  QString error;
  if (PackedDataFile::write(packed, data, WinPath::toLocal(archive), &error))
    return;
  // The data file itself is good; only its packed copy failed, and the
  // packed file of the last run (if any) is still there, unchanged.
  const QString text = QStringLiteral("Не удалось записать файл ") + packed + QStringLiteral("\n") + error;
  // The log is saved again because this line comes after the run's own save.
  AddLine(text);
  QString logError;
  if (!SaveLog(project->GetErrorFilePath(), &logError))
    qWarning("The compile log could not be written after the packed data file failed: %s", qPrintable(logError));
  Ui::messageDlg(text, Ui::MsgType::Warning, Ui::Yes);
}
