// Feeds arbitrary element-list text (Windows-1251 lines) to the walk of the
// equations text: it must never crash, never read past the list, and write
// a text bounded by its input. Each header it reads must also read the same
// in the conversion module: name, kind and a jump's target.
#include "CompileLog.h"
#include "ListFiles.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "translator/ElementHeader.h"
#include "translator/LogFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The compiler reads the header as the text does.
void checkHeader(const QByteArray& bytes, const QString& line)
{
  const ElementHeader text = ElementHeader::parse(line);
  const std::string raw = bytes.toStdString();
  // The compiler takes a line that starts with "%" (blanks and control
  // characters aside) for a pin or table line, and refuses it outside a
  // block; the translation then fails.
  size_t first = 0;
  while (first < raw.size() && static_cast<unsigned char>(raw[first]) <= ' ')
    ++first;
  if (first == raw.size() || raw[first] == '%' || raw.find('\0') != std::string::npos)
    return;
  convlib::CompileLog log;
  const auto blocks = convlib::parseElements(raw + "\n", "Element.txt", log);
  if (text.kind < 0) {
    if (!blocks.empty())
      std::abort();
    return;
  }
  if (blocks.size() != 1 || blocks.front().type != text.kind ||
      Cp1251::decode(QByteArray::fromStdString(blocks.front().name)) != text.name)
    std::abort();
  if (text.kind == convlib::kJumpKeyword &&
      Cp1251::decode(QByteArray::fromStdString(blocks.front().target)) != text.jumpTarget())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList list = TLogFile::BytesToList(bytes);

  ScriptedUi ui;  // the message of an unknown kind is only recorded
  TLogFile log;
  log.GenerateEquations(list);
  qint64 written = 0;
  for (const QString& entry : *log.BoolList)
    written += entry.size();
  // An element writes a line per output naming its inputs, so the text may
  // grow with the square of a block, never beyond.
  const qint64 bound = 64 * (qint64(size) + 16) * (qint64(size) + 16);
  if (written > bound)
    std::abort();

  for (const QByteArray& raw : bytes.split('\n')) {
    QByteArray line = raw;
    if (line.endsWith('\r'))
      line.chop(1);
    if (!line.contains('\r'))
      checkHeader(line, Cp1251::decode(line));
  }
  return 0;
}
