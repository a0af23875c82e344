/*
 * Turns the bytes of the debugger's data file into a program the cycle can run. Load finds the
 * file, reads it whole and hands it to LoadBytes, which checks the sizes in the header, copies
 * code and regions into locals and stores them in the members once checkCode has accepted the
 * records. The signal table comes after that, because placing a signal needs the stored regions. A
 * refused file goes through Fail, which empties the program and keeps the message for LoadReason.
 */
#include "debugger/QVAC.h"

#include "debugger/DebugCodeCheck.h"
#include "debugger/RunTimeHost.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>

#include <new>

using namespace DebugData;

namespace {

// Low byte first: the bytes 34 12 (hex) give 0x1234. Nothing is checked here, so pos + 1 must lie
// inside bytes.
quint16 u16At(QByteArrayView bytes, qsizetype pos)
{
  return quint16(quint8(bytes[pos]) | (quint8(bytes[pos + 1]) << 8));
}

const QString kDamagedHeading = QStringLiteral("Ошибка файла данных отладчика ");
const QString kDataFileName = QStringLiteral("Debuqvca.dat");

QString damaged(const QString& detail)
{
  return QVAC::DamagedFileMessage(kDataFileName, detail);
}

}  // namespace

// Releasing first leaves no half-filled program behind. The code is handed back so that a caller
// can fail and return in one statement.
int QVAC::Fail(int result, const QString& message)
{
  Release();
  m_loadError = message;
  return result;
}

QString QVAC::DamagedFileMessage(const QString& fileName, const QString& reason)
{
  return kDamagedHeading + fileName + u'\n' + reason;
}

QString QVAC::LoadReason() const
{
  // With an empty reason the heading ends in its line break, so cutting off its length leaves just
  // the reason.
  const QString heading = DamagedFileMessage(kDataFileName, QString());
  return m_loadError.startsWith(heading) ? m_loadError.mid(heading.size()) : m_loadError;
}

void QVAC::Release()
{
  // m_loadError is left alone here: Fail sets it after this call, and the loaders clear it
  // themselves.
  m_loaded = false;
  m_inputRegions = m_outputRegions = m_elementCount = m_timerCount = 0;
  m_hasSignalTable = false;
  m_code = {};
  m_regions = {};
  m_recordStarts = {};
  m_codeEnd = 0;
}

int QVAC::Load()
{
  Release();
  m_loadError.clear();
  ForcedInputs.Clear();
  m_tickCount = 0;
  m_cycleCount = 0;
  m_cycleCountAtTick = 0;
  ClearMemory();

  const QString path = WinPath::resolveExisting(DataFileName);
  // A directory counts as no file. This exit shows its own message because it returns before the
  // shared one at the end.
  if (DataFileName.isEmpty() || !QFileInfo(path).isFile()) {
    const QString text = QStringLiteral(" Нет файла данных для отладки.\n Запустите трансляцию (Ctrl+F9). ");
    m_loadError = text;
    Ui::showMessage(text);
    return lrNoFile;
  }
  if (m_host)
    m_host->resetRunTexts();

  int result = lrLoaded;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result = Fail(lrCannotOpen, QStringLiteral("Не удаётся открыть файл данных отладчика ") + path);
  } else {
    QByteArray bytes;
    try {
      bytes = file.readAll();
    } catch (const std::bad_alloc&) {
      result = Fail(lrNoMemory, QStringLiteral("Недостаточно памяти для файла данных отладчика ") + path);
    }
    // readAll may return part of the data and reports the failure only through the file's error
    // state; unchecked, a read error would pass for a damaged file.
    if (result == lrLoaded && file.error() != QFileDevice::NoError)
      result = Fail(lrCannotOpen, QStringLiteral("Не удаётся прочитать файл данных отладчика ") + path);
    if (result == lrLoaded)
      result = LoadBytes(bytes);
  }
  // Every refusal is told to the user: a damaged file must not just make the
  // debugger close without a word.
  if (result != lrLoaded)
    Ui::showMessage(m_loadError);
  return result;
}

int QVAC::LoadBytes(QByteArrayView bytes)
{
  Release();
  m_loadError.clear();
  ForcedInputs.Clear();
  m_tickCount = 0;
  m_cycleCount = 0;
  m_cycleCountAtTick = 0;
  ClearMemory();

  if (bytes.size() < kHeaderSize)
    return Fail(lrDamaged, damaged(QStringLiteral("Файл короче своего заголовка.")));
  const int inputs = u16At(bytes, kHdrInputRegions);
  const int outputs = u16At(bytes, kHdrOutputRegions);
  const int codeSize = u16At(bytes, kHdrCodeSize);
  const int elements = u16At(bytes, kHdrElementCount);
  const int timers = u16At(bytes, kHdrTimerCount);
  const bool hasTable = u16At(bytes, kHdrSignalTableFlag) != 0;
  if (timers > kMaxTimers)
    return Fail(lrDamaged, damaged(QStringLiteral("Число таймеров %1 больше %2.").arg(timers).arg(kMaxTimers)));

  const qsizetype regionsPos = kHeaderSize;
  // The file holds header, input regions, output regions, code, trailer and signal table, in that
  // order. Two input regions and one output region put the code three region sizes behind the
  // header.
  const qsizetype codePos = regionsPos + qsizetype(kRegionSize) * (inputs + outputs);
  const qsizetype tablePos = codePos + codeSize + kTrailerSize;
  if (bytes.size() < tablePos)
    return Fail(lrDamaged, damaged(QStringLiteral("Файл короче, чем указано в его заголовке.")));

  std::vector<quint8> code;
  std::vector<Region> regions;
  try {
    code.assign(reinterpret_cast<const quint8*>(bytes.data()) + codePos,
                reinterpret_cast<const quint8*>(bytes.data()) + codePos + codeSize);
    regions.resize(size_t(inputs + outputs));
  } catch (const std::bad_alloc&) {
    return Fail(lrNoMemory, QStringLiteral("Недостаточно памяти для файла данных отладчика."));
  }
  for (int i = 0; i < inputs + outputs; ++i) {
    const qsizetype at = regionsPos + qsizetype(kRegionSize) * i;
    regions[size_t(i)] = {qint16(u16At(bytes, at + kRegKey)), u16At(bytes, at + kRegFirstByte),
                          u16At(bytes, at + kRegByteCount)};
  }

  CodeCheck check = checkCode(code.data(), codeSize, elements);
  if (!check.ok)
    return Fail(lrDamaged, damaged(check.error));

  m_inputRegions = inputs;
  m_outputRegions = outputs;
  m_elementCount = elements;
  m_timerCount = timers;
  m_hasSignalTable = hasTable;
  m_code = std::move(code);
  m_regions = std::move(regions);
  m_recordStarts = std::move(check.starts);
  m_codeEnd = check.end;

  if (hasTable) {
    const QByteArrayView table = bytes.sliced(tablePos);
    // The pass with count 0 stores nothing and only counts the entries. The driver table has to be
    // built before the second pass, which looks up the signals' drivers in it.
    const int count = ReadSignalTable(table, 0);
    if (count == 0)
      return Fail(lrDamaged, damaged(QStringLiteral("Таблица сигналов пуста.")));
    BuildDriverTable();
    ReadSignalTable(table, count);
  }
  m_loaded = true;
  return lrLoaded;
}
