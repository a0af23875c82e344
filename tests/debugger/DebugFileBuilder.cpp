/*
 * Assembles a debug data file in memory. Element, timer and state machine calls append
 * little-endian words to one code buffer in call order, while regions and signal entries are
 * collected in lists of their own. build() then joins the header, the input regions, the output
 * regions, the code, a zeroed trailer and the signal entries, so regions and signals may be given
 * at any point between the records. Nothing is validated on the way, which lets tests write
 * inconsistent counts on purpose.
 */
#include "DebugFileBuilder.h"

using namespace DebugData;

namespace {

// Overwrites two bytes in place, low byte first (0x1234 becomes 34 12). The buffer must already
// reach pos + 1.
void putU16(QByteArray& bytes, int pos, quint16 v)
{
  bytes[pos] = char(v & 0xFF);
  bytes[pos + 1] = char(v >> 8);
}

void appendU16(QByteArray& bytes, quint16 v)
{
  bytes.append(char(v & 0xFF));
  bytes.append(char(v >> 8));
}

// A group of bits as bytes, the first byte most significant.
QByteArray group(quint32 bits, int bytes)
{
  // The bytes are filled from the end, so 0x0102 in 3 bytes gives 00 01 02. Only four bytes carry
  // bits: for k of 4 and above the shift would be as wide as the 32-bit value, which is undefined,
  // so those bytes are set to 0.
  QByteArray out(bytes, '\0');
  for (int k = 0; k < bytes; ++k)
    out[bytes - 1 - k] = char(k < 4 ? (bits >> (8 * k)) & 0xFF : 0);
  return out;
}

}  // namespace

// The signed key is stored as its 16-bit pattern, so -1 is written as 0xFFFF.
DebugFileBuilder& DebugFileBuilder::inputRegion(qint16 key, quint16 first, quint16 count)
{
  m_regions[0].append({quint16(key), first, count});
  return *this;
}

DebugFileBuilder& DebugFileBuilder::outputRegion(qint16 key, quint16 first, quint16 count)
{
  m_regions[1].append({quint16(key), first, count});
  return *this;
}

DebugFileBuilder& DebugFileBuilder::timers(int count)
{
  m_timers = count;
  return *this;
}

void DebugFileBuilder::word(quint16 w)
{
  appendU16(m_code, w);
}

void DebugFileBuilder::beginRecord()
{
  m_recordStart = int(m_code.size());
}

void DebugFileBuilder::endRecord()
{
  // The size is the growth of the code buffer since beginRecord(), so the two calls must enclose
  // all the words of a record.
  m_recordSizes.append(int(m_code.size()) - m_recordStart);
  ++m_records;
}

DebugFileBuilder& DebugFileBuilder::element(int type, const QVector<quint16>& inputs,
                                            const QVector<quint16>& outputs, int state)
{
  beginRecord();
  // The type takes the low byte and the state the high one: type 3 with state 1 gives 0x0103.
  word(quint16(type | (state << 8)));
  word(quint16(inputs.size()));
  word(quint16(outputs.size()));
  for (quint16 w : inputs)
    word(w);
  for (quint16 w : outputs)
    word(w);
  endRecord();
  return *this;
}

// The counts go out as given and are not compared with the body, so a record can claim more or
// fewer operands than it holds.
DebugFileBuilder& DebugFileBuilder::record(int type, int nIn, int nOut, const QVector<quint16>& body)
{
  beginRecord();
  word(quint16(type));
  word(quint16(nIn));
  word(quint16(nOut));
  for (quint16 w : body)
    word(w);
  endRecord();
  return *this;
}

DebugFileBuilder& DebugFileBuilder::timer(quint16 start, quint16 reset, quint32 preset, int index,
                                          const QVector<quint16>& outputs)
{
  const quint32 tw = makeTimerWord(preset, index);
  beginRecord();
  word(etTimer);
  // Only start and reset are counted as inputs. The two halves of the timer word follow them
  // uncounted, low half first.
  word(2);
  word(quint16(outputs.size()));
  word(start);
  word(reset);
  word(quint16(tw));
  word(quint16(tw >> 16));
  for (quint16 w : outputs)
    word(w);
  endRecord();
  return *this;
}

DebugFileBuilder& DebugFileBuilder::predTimer(quint16 start, quint16 reset, const QVector<quint16>& factors,
                                              quint32 preset, int index, const QVector<quint16>& outputs)
{
  const quint32 tw = makeTimerWord(preset, index);
  // Here the timer word is part of the input list and is counted: with 3 factors the record says 2
  // + 3 + 2 = 7 inputs, unlike timer().
  QVector<quint16> inputs{start, reset};
  inputs += factors;
  inputs << quint16(tw) << quint16(tw >> 16);
  return element(etPredTimer, inputs, outputs);
}

DebugFileBuilder& DebugFileBuilder::jump(quint16 condition, int byteSkip, int elementSkip)
{
  // A jump is an element with four input words, the third always 0, and no outputs. Both skips are
  // cut to 16 bits.
  return element(etIfGoto, {condition, quint16(byteSkip), 0, quint16(elementSkip)}, {});
}

DebugFileBuilder& DebugFileBuilder::fsm(const Fsm& f)
{
  const int a = fsmGroupBytes(int(f.inputs.size()));
  const int b = fsmGroupBytes(int(f.outputs.size()));
  // The total stands before the states in the record, so it has to be summed first. The initial
  // and reset patterns are not part of it.
  int transitions = 0;
  for (const FsmState& s : f.states)
    transitions += int(s.transitions.size());
  // A pattern is value, mask and target. The first two are as wide as the input group, and the
  // target is a single byte, so only its low 8 bits are kept.
  auto pattern = [&](const FsmPattern& p) {
    m_code += group(p.value, a);
    m_code += group(p.mask, a);
    m_code.append(char(p.target));
  };
  beginRecord();
  word(quint16(etFsm | (f.state << 8)));
  word(quint16(f.inputs.size()));
  word(quint16(f.outputs.size()));
  for (quint16 w : f.inputs)
    word(w);
  word(quint16(f.states.size()));
  word(quint16(transitions));
  pattern(f.initial);
  pattern(f.reset);
  for (const FsmState& s : f.states) {
    word(quint16(s.transitions.size()));
    m_code += group(s.outputs, b);
    for (const FsmPattern& t : s.transitions)
      pattern(t);
  }
  // The output operands close the record after the states, whereas element() puts them right
  // behind the inputs.
  for (quint16 w : f.outputs)
    word(w);
  endRecord();
  return *this;
}

DebugFileBuilder& DebugFileBuilder::rawCode(const QByteArray& bytes, int records)
{
  // The bytes are counted as records but get no entry in m_recordSizes, so recordSize() indexes
  // only the records built by the other methods.
  m_code += bytes;
  m_records += records;
  return *this;
}

DebugFileBuilder& DebugFileBuilder::signal(quint16 operand, const QByteArray& name, const QByteArray& comment)
{
  QByteArray entry;
  appendU16(entry, operand);
  entry += name;
  entry.append('\0');
  entry += comment;
  entry.append('\0');
  m_entries.append(entry);
  return *this;
}

DebugFileBuilder& DebugFileBuilder::lastEntryTrailer(int bytes)
{
  m_lastTrailer = bytes;
  return *this;
}

DebugFileBuilder& DebugFileBuilder::signalTableFlag(bool on)
{
  m_tableFlag = on ? 1 : 0;
  return *this;
}

DebugFileBuilder& DebugFileBuilder::headerCodeSize(int size)
{
  m_codeSizeOverride = size;
  return *this;
}

DebugFileBuilder& DebugFileBuilder::headerElementCount(int count)
{
  m_countOverride = count;
  return *this;
}

QByteArray DebugFileBuilder::build() const
{
  QByteArray out(kHeaderSize, '\0');
  putU16(out, kHdrInputRegions, quint16(m_regions[0].size()));
  putU16(out, kHdrOutputRegions, quint16(m_regions[1].size()));
  // A negative override means none was given, so an override of 0 is written as 0.
  putU16(out, kHdrCodeSize, quint16(m_codeSizeOverride >= 0 ? m_codeSizeOverride : m_code.size()));
  putU16(out, kHdrElementCount, quint16(m_countOverride >= 0 ? m_countOverride : m_records));
  putU16(out, kHdrTimerCount, quint16(m_timers));
  // Without an explicit flag the header follows the entries. A forced flag changes only the
  // header: entries that were added are still written below.
  const bool table = m_tableFlag >= 0 ? m_tableFlag != 0 : !m_entries.isEmpty();
  putU16(out, kHdrSignalTableFlag, table ? 1 : 0);
  for (const auto& list : m_regions) {
    for (const QVector<quint16>& r : list) {
      QByteArray rec(kRegionSize, '\0');
      putU16(rec, kRegKey, r[0]);
      putU16(rec, kRegFirstByte, r[1]);
      putU16(rec, kRegByteCount, r[2]);
      out += rec;
    }
  }
  out += m_code;
  out.append(kTrailerSize, '\0');
  for (int i = 0; i < m_entries.size(); ++i) {
    out += m_entries[i];
    // Each entry but the last gets the full trailer. The last one gets m_lastTrailer bytes, so the
    // file can end short of it.
    out.append(i + 1 < m_entries.size() ? kSignalEntryTrailer : m_lastTrailer, '\0');
  }
  return out;
}
