/*
 * Checks a block of element code in two passes. checkCode walks the records from offset 0, and
 * recordLength gives the length that leads to the next one, passing state machines on to
 * fsmLength. checkJumps then goes over the collected offsets, since a forward jump can be judged
 * only when the starts of later records are known. The first failure ends the check, and its text
 * reaches the result through m_error.
 */
#include "debugger/DebugCodeCheck.h"

#include "debugger/DebugDataFormat.h"

#include <algorithm>

namespace DebugData {

namespace {

// Walks one record at a time; every read is checked against the code size
// first, so a damaged record is reported, never read past.
class Checker
{
public:
  Checker(const unsigned char* code, int size) : m_code(code), m_size(size) {}

  // Byte length of the record at pos, or -1 with m_error set.
  int recordLength(int pos);
  // The int is the byte offset just past the last record; the number of records comes from starts.
  bool checkJumps(const std::vector<int>& starts, int count);
  QString error() const { return m_error; }

private:
  // The sum is formed in 64 bits, so a large length cannot wrap round and seem to fit.
  bool has(qint64 pos, qint64 bytes) const { return pos >= 0 && bytes >= 0 && pos + bytes <= m_size; }
  // Checks nothing itself: the caller must have passed both bytes through has first.
  int word(int pos) const { return m_code[pos] | (m_code[pos + 1] << 8); }
  int fail(const QString& what)
  {
    m_error = what;
    return -1;
  }
  int fsmLength(int pos, int nIn, int nOut);

  const unsigned char* m_code;
  int m_size;
  QString m_error;
};

QString layoutError(int nIn, int nOut, int type)
{
  return QStringLiteral("число входов %1 и выходов %2 не подходит к типу элемента %3.")
    .arg(nIn)
    .arg(nOut)
    .arg(type);
}

int Checker::recordLength(int pos)
{
  if (!has(pos, kRecordHeaderBytes))
    return fail(QStringLiteral("заголовок элемента выходит за конец кода."));
  const int type = word(pos) & 0xFF;
  const int nIn = word(pos + 2);
  const int nOut = word(pos + 4);
  qint64 length = 2 * qint64(kRecordHeaderWords + nIn + nOut);
  const int fixed = fixedInputCount(type);
  switch (type) {
  case etTimer:
    length = 2 * timerRecordWords(nOut);
    break;
  case etFsm:
    return fsmLength(pos, nIn, nOut);
  case etIfGoto:
    // A sum of 4 makes the record 7 words long, which lets checkJumps read the skip words at index
    // 4 and 6 without a check.
    if (nIn + nOut != 4)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCByte:
    if (nIn != 16 || nOut != 3)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etPredTimer:
    if (nIn < 4)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCDec:
    // Eight inputs and the default leave an even rest for the pairs: nIn 13 means two pairs, nIn
    // 12 is refused.
    if (nIn < 9 || (nIn - 9) % 2 != 0)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCDec16:
    if (nIn < 17 || (nIn - 17) % 2 != 0)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCMask:
    if (nIn < 19)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCDiap:
    if (nIn < 16 || (nIn - 16) % 2 != 0)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etCommut:
    if (nIn != 2 * nOut + 1)
      return fail(layoutError(nIn, nOut, type));
    break;
  case etFilter:
    if (nIn < 2)
      return fail(layoutError(nIn, nOut, type));
    break;
  default:
    if (fixed >= 0 && nIn != fixed)
      return fail(layoutError(nIn, nOut, type));
    break;
  }
  // Has to precede the etCMask test, which reads inside the record; with nIn at least 19, T and M
  // are then sure to be there.
  if (!has(pos, length))
    return fail(QStringLiteral("запись элемента выходит за конец кода."));
  if (type == etCMask) {
    // 16 inputs, then T exact pairs and M masked entries.
    const int t = word(pos + kRecordHeaderBytes + 32);
    const int m = word(pos + kRecordHeaderBytes + 34);
    if (19 + 3 * qint64(m) + 2 * qint64(t) != nIn)
      return fail(QStringLiteral("таблица элемента не совпадает с его числом входов."));
  }
  return int(length);
}

int Checker::fsmLength(int pos, int nIn, int nOut)
{
  if (nIn > kFsmMaxPins || nOut > kFsmMaxPins)
    return fail(QStringLiteral("у автомата больше 120 входов или выходов."));
  const int a = fsmGroupBytes(nIn);
  const int b = fsmGroupBytes(nOut);
  const int countsPos = pos + kRecordHeaderBytes + 2 * nIn;
  const int blocksPos = pos + fsmStateBlocksOffset(nIn);
  // Covers everything up to the first state block, so the counts and both targets below can be
  // read. With nIn 9, a is 2 and a pattern takes 5 bytes, which puts the blocks at 6 + 18 + 4 + 10
  // = 38.
  if (!has(pos, blocksPos - pos))
    return fail(QStringLiteral("запись автомата выходит за конец кода."));
  const int states = word(countsPos);
  const int transitions = word(countsPos + 2);
  // The target is the last byte of its pattern, after the value and mask bytes; the reset target
  // lies one pattern further on.
  const int initialTarget = m_code[countsPos + 4 + 2 * a];
  const int resetTarget = m_code[countsPos + 4 + 2 * a + fsmPatternBytes(nIn)];
  if (initialTarget > states || resetTarget > states)
    return fail(QStringLiteral("переход автомата ведёт в состояние больше числа состояний %1.").arg(states));
  const int pattern = fsmPatternBytes(nIn);
  qint64 p = blocksPos;
  qint64 total = 0;
  for (int s = 1; s <= states; ++s) {
    if (!has(p, 2))
      return fail(QStringLiteral("запись автомата выходит за конец кода."));
    const int c = word(int(p));
    // c comes from the data, so the whole block is checked before its targets are read. This also
    // keeps p within the code for the next state.
    if (!has(p, 2 + b + qint64(c) * pattern))
      return fail(QStringLiteral("запись автомата выходит за конец кода."));
    for (int t = 0; t < c; ++t) {
      const int target = m_code[p + 2 + b + qint64(t) * pattern + pattern - 1];
      if (target > states)
        return fail(QStringLiteral("переход автомата ведёт в состояние больше числа состояний %1.").arg(states));
    }
    total += c;
    p += 2 + b + qint64(c) * pattern;
  }
  if (total != transitions)
    return fail(QStringLiteral("число переходов автомата %1 не равно сумме переходов его состояний %2.")
                  .arg(transitions)
                  .arg(total));
  if (!has(p, 2 * qint64(nOut)))
    return fail(QStringLiteral("запись автомата выходит за конец кода."));
  return int(p + 2 * nOut - pos);
}

bool Checker::checkJumps(const std::vector<int>& starts, int end)
{
  const int count = int(starts.size());
  for (int i = 0; i < count; ++i) {
    const int pos = starts[size_t(i)];
    if ((word(pos) & 0xFF) != etIfGoto)
      continue;
    // Both skips count from the end of the jump. Record 2 at offset 40 with byte skip 20 and
    // element skip 2 lands at 40 + 14 + 20 = 74 and names record 5, so starts[5] must be 74.
    const qint64 landing = qint64(pos) + 2 * kJumpRecordWords + word(pos + 2 * kJumpByteSkip);
    const qint64 target = qint64(i) + 1 + word(pos + 2 * kJumpElementSkip);
    const bool onRecord = target < count && starts[size_t(target)] == landing;
    const bool atEnd = target == count && landing == end;
    if (!onRecord && !atEnd) {
      m_error = QStringLiteral("Элемент %1 (смещение %2): переход не попадает на начало элемента.")
                  .arg(i)
                  .arg(pos);
      return false;
    }
  }
  return true;
}

}  // namespace

CodeCheck checkCode(const unsigned char* code, int size, int count)
{
  CodeCheck result;
  Checker checker(code, size);
  // A negative count would turn into a huge size_t; as 0 it reserves nothing, and the loop does
  // not run.
  result.starts.reserve(size_t(std::max(0, count)));
  int pos = 0;
  for (int i = 0; i < count; ++i) {
    const int length = checker.recordLength(pos);
    if (length < 0) {
      result.error = QStringLiteral("Элемент %1 (смещение %2): ").arg(i).arg(pos) + checker.error();
      result.starts.clear();
      return result;
    }
    result.starts.push_back(pos);
    pos += length;
  }
  if (!checker.checkJumps(result.starts, pos)) {
    result.error = checker.error();
    result.starts.clear();
    return result;
  }
  result.end = pos;
  result.ok = true;
  return result;
}

}  // namespace DebugData
