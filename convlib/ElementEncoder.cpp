/*
 * Encodes an element block in stages: resolve turns its pins into operand words, encode picks the
 * run-time type and checks the counts, and RecordBytes lays out the record that goes to the
 * caller. Words parsed from the block's tables go between the input and output operands and are
 * counted in nIn, so that a reader can find the record's end. Timer numbers run on from one encode
 * call to the next, so blocks that share a data file must share one encoder. A failed check logs
 * its reason and ends the block. A jump leaves with zero skips, which the caller has to fill in.
 */
#include "ElementEncoder.h"

#include <string_view>

#include "CompileLog.h"
#include "DataFormat.h"
#include "ListFiles.h"
#include "MemoryMap.h"
#include "Text.h"

namespace convlib {

void RecordBytes::word(std::uint16_t value)
{
  // The low byte goes first whatever the byte order of the host, which matches readU16.
  m_bytes += static_cast<char>(value & 0xFF);
  m_bytes += static_cast<char>(value >> 8);
}

void RecordBytes::dword(std::uint32_t value)
{
  // Low word first, so the four bytes come out little-endian as readU32 expects them.
  word(static_cast<std::uint16_t>(value & 0xFFFF));
  word(static_cast<std::uint16_t>(value >> 16));
}

void RecordBytes::words(const std::vector<std::uint16_t>& values)
{
  for (std::uint16_t v : values) word(v);
}

void RecordBytes::header(int type, size_t nIn, size_t nOut)
{
  word(static_cast<std::uint16_t>(type));
  word(static_cast<std::uint16_t>(nIn));
  word(static_cast<std::uint16_t>(nOut));
}

namespace {

// Keyword index (the element list's order) to run-time type: the two orders
// agree up to 20; the filter and the state machine swap places.
int runtimeType(int keyword)
{
  if (keyword == 21) return fmt::kFilter;
  if (keyword == 22) return fmt::kFsm;
  // Index 4, the delay, passes through unchanged and ends in encode's default branch as
  // unsupported.
  return keyword;
}

// Table groups of the "%%" lines, in order: the texts between ";".
std::vector<std::pair<std::string, int>> tableGroups(const ElementBlock& block)
{
  std::vector<std::pair<std::string, int>> groups;
  for (const ParamLine& param : block.params) {
    if (param.tilde) continue;
    // Each group keeps the line of its parameter, so an error in a long table points at the line
    // that holds it.
    forEachGroup(param.text, [&](std::string_view group) { groups.emplace_back(std::string(group), param.line); });
  }
  return groups;
}

// A table number: 16 bits, signed or unsigned; stored as its low 16 bits.
bool tableNumber(std::string_view text, std::uint16_t& value)
{
  // Signed and unsigned spellings share one bit pattern: -1 and 65535 are both stored as 0xFFFF.
  // On failure value is left as it was.
  long long v = 0;
  if (!parseInt(trim(text), v) || v < -32768 || v > 65535) return false;
  value = static_cast<std::uint16_t>(v & 0xFFFF);
  return true;
}

// "a,b" into two numbers.
bool tablePair(std::string_view text, std::uint16_t& a, std::uint16_t& b)
{
  const size_t comma = text.find(',');
  return comma != std::string_view::npos && tableNumber(text.substr(0, comma), a) &&
         tableNumber(text.substr(comma + 1), b);
}

// "value-mask,output"; the value may itself be negative.
bool maskEntry(std::string_view text, std::uint16_t& value, std::uint16_t& mask, std::uint16_t& output)
{
  // The search starts at index 1 so that a leading minus is not taken for the separator.
  // "-5-255,7" splits at index 2 into value -5 (0xFFFB), mask 255 and output 7.
  const size_t dash = text.find('-', 1);
  if (dash == std::string_view::npos) return false;
  return tableNumber(text.substr(0, dash), value) && tablePair(text.substr(dash + 1), mask, output);
}

}  // namespace

// The map and the log are held by reference and must outlive the encoder.
ElementEncoder::ElementEncoder(const MemoryMap& map, CompileLog& log, std::string file)
    : m_map(map), m_log(log), m_file(std::move(file))
{
}

void ElementEncoder::fail(const ElementBlock& block, const std::string& text)
{
  fail(block, block.line, text);
}

void ElementEncoder::fail(const ElementBlock& block, int line, const std::string& text)
{
  m_log.error(CompileLog::at(m_file, line), cp("элемент ") + block.name + ": " + text);
}

bool ElementEncoder::resolve(const ElementBlock& block, Operands& ops)
{
  bool ok = true;
  ops.in.reserve(block.pins.size());
  for (const PinLine& pin : block.pins) {
    std::uint16_t operand = 0;
    // An unknown signal does not stop the loop, so one pass reports all of the block's unknown
    // signals. The operands are then incomplete, and encode must not go on with them.
    if (!m_map.operandFor(pin, operand)) {
      fail(block, pin.line, cp("сигнал ") + pin.name + cp(" не описан в списке сигналов"));
      ok = false;
      continue;
    }
    (pin.output ? ops.out : ops.in).push_back(operand);
  }
  return ok;
}

bool ElementEncoder::expectInputs(const ElementBlock& block, const Operands& ops, size_t count)
{
  if (ops.in.size() == count) return true;
  fail(block, cp("ожидается входов: ") + std::to_string(count) + cp(", задано: ") + std::to_string(ops.in.size()));
  return false;
}

bool ElementEncoder::defaultValue(const ElementBlock& block, const std::pair<std::string, int>& group,
                                  std::uint16_t& value)
{
  // A default is a single number, so a group such as "5,1" left at the end of a table is meant to
  // be reported here as a missing default.
  if (tableNumber(group.first, value)) return true;
  fail(block, group.second, cp("ожидается значение по умолчанию: ") + group.first);
  return false;
}

bool ElementEncoder::takeTimer(const ElementBlock& block, std::uint32_t& index)
{
  // Timers and pre-timers draw on the same numbers, 0 to 2047, which fill the 11 index bits of the
  // timer word. The counter is moved past the limit on the first refusal, so the message is logged
  // once and later timers fail without another one.
  if (m_timers >= fmt::kMaxTimers) {
    if (m_timers == fmt::kMaxTimers) fail(block, cp("таймеров больше ") + std::to_string(fmt::kMaxTimers));
    ++m_timers;
    return false;
  }
  index = static_cast<std::uint32_t>(m_timers++);
  return true;
}

// One case per run-time type: the kinds whose record is the header and their
// operands check their operand counts here, the others have their own encoder.
bool ElementEncoder::encode(const ElementBlock& block, EncodedElement& out)
{
  Operands ops;
  if (!resolve(block, ops)) return false;
  const int type = runtimeType(block.type);
  // The result is cleared only after the operands resolve; a block with an unknown signal leaves
  // the caller's element untouched. From here on a failure may leave type set with no bytes.
  out = EncodedElement();
  out.type = type;
  RecordBytes rec;
  // Builds a record that is just header, inputs and outputs. size_t(-1) means that the number of
  // inputs is free or was checked by the case itself. Rec's buffer is moved out, so this can run
  // once per call.
  auto plain = [&](size_t inputs) {
    if (inputs != size_t(-1) && !expectInputs(block, ops, inputs)) return false;
    rec.bytes().reserve(2 * (3 + ops.in.size() + ops.out.size()));
    rec.header(type, ops.in.size(), ops.out.size());
    rec.words(ops.in);
    rec.words(ops.out);
    out.bytes = std::move(rec.bytes());
    return true;
  };
  switch (type) {
    case fmt::kAnd:
    case fmt::kOr:
    case fmt::kXor:
      return plain(size_t(-1));
    case fmt::kTrigger:
    case fmt::kDTrigger:
    case fmt::kCounter:
      return plain(2);
    case fmt::kRevCounter:
      return plain(3);
    case fmt::kDRSTrigger:
      return plain(4);
    case fmt::kD8Trigger:
      return plain(10);
    case fmt::kD8RSCounter:
      return plain(11);
    case fmt::kByteCompare:
      // The outputs are checked here because plain looks at the inputs alone.
      if (ops.out.size() != 3) {
        fail(block, cp("ожидается 3 выхода, задано: ") + std::to_string(ops.out.size()));
        return false;
      }
      return plain(16);
    case fmt::kDecoder:
      if (ops.in.empty() || ops.in.size() > 16) {
        fail(block, cp("дешифратор должен иметь от 1 до 16 входов"));
        return false;
      }
      return plain(size_t(-1));
    case fmt::kTimer:
      return encodeTimer(block, ops, false, out);
    case fmt::kPredTimer:
      return encodeTimer(block, ops, true, out);
    case fmt::kIfGoto:
      return encodeJump(block, ops, out);
    case fmt::kCase8:
    case fmt::kCase16:
      return encodeCase(block, ops, type, out);
    case fmt::kCaseMask:
      return encodeCaseMask(block, ops, out);
    case fmt::kCaseRange:
      return encodeCaseRange(block, ops, out);
    case fmt::kCommutator:
      // Each output needs two inputs, plus one for the whole element: 4 outputs take 2 * 4 + 1 = 9
      // inputs. With no outputs the formula would accept a single input, hence the separate test.
      if (ops.out.empty() || ops.in.size() != 2 * ops.out.size() + 1) {
        fail(block, cp("коммутатору с выходами: ") + std::to_string(ops.out.size()) + cp(" нужно входов: ") +
                        std::to_string(2 * ops.out.size() + 1) + cp(", задано: ") + std::to_string(ops.in.size()));
        return false;
      }
      return plain(size_t(-1));
    case fmt::kFilter:
      return encodeFilter(block, ops, out);
    case fmt::kFsm:
      return encodeFsm(block, ops, out);
    default:
      fail(block, cp("тип \"") + block.keyword + cp("\" не поддерживается контроллером"));
      return false;
  }
}

bool ElementEncoder::encodeTimer(const ElementBlock& block, const Operands& ops, bool pre, EncodedElement& out)
{
  long long preset = 0;
  // The range must be checked before timerWord, which masks the preset to 20 bits: 1048576 would
  // silently become 0. The empty test has to come first because args[0] is read next.
  if (block.args.empty() || !parseInt(block.args[0], preset) || preset < 0 ||
      preset > static_cast<long long>(fmt::kMaxPreset)) {
    fail(block, cp("выдержка таймера в тактах должна быть числом от 0 до ") + std::to_string(fmt::kMaxPreset));
    return false;
  }
  if (pre) {
    if (ops.in.size() < 2 || ops.in.size() > 2 + 32) {
      fail(block, cp("предтаймеру нужно от 2 до 34 входов, задано: ") + std::to_string(ops.in.size()));
      return false;
    }
  } else if (!expectInputs(block, ops, 2)) {
    return false;
  }
  std::uint32_t index = 0;
  // The number is taken after all other checks, so a rejected timer does not use one up.
  if (!takeTimer(block, index)) return false;
  RecordBytes rec;
  // The timer's nIn counts its input operands; the pre-timer's also counts
  // the two words of the timer word.
  rec.header(out.type, pre ? ops.in.size() + 2 : 2, ops.out.size());
  rec.words(ops.in);
  // Preset 100 with index 3 gives 0x00300064, written as the words 0x0064 and 0x0030.
  rec.dword(fmt::timerWord(static_cast<std::uint32_t>(preset), index));
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  return true;
}

bool ElementEncoder::encodeJump(const ElementBlock& block, const Operands& ops, EncodedElement& out)
{
  if (!expectInputs(block, ops, 1)) return false;
  if (!ops.out.empty()) {
    fail(block, cp("у перехода не бывает выходов"));
    return false;
  }
  // Header "Name ifgoto    TARGET    COUNT"; the target may hold blanks.
  if (block.target.empty()) {
    fail(block, cp("не задан элемент, к которому выполняется переход"));
    return false;
  }
  RecordBytes rec;
  // The four words after the header are all counted as inputs, which makes nIn + nOut = 4 as
  // readDataFile demands. The header takes 6 bytes and the condition 2, so the skips fall at bytes
  // 8 and 12, the offsets named in the header file. Adding or moving a word here breaks those
  // constants.
  rec.header(out.type, 4, 0);
  rec.word(ops.in[0]);
  rec.word(0);  // byte skip, filled in once the target is known
  rec.word(0);
  rec.word(0);  // element skip, likewise
  out.bytes = std::move(rec.bytes());
  out.jump = true;
  out.jumpTarget = block.target;
  return true;
}

bool ElementEncoder::encodeCase(const ElementBlock& block, const Operands& ops, int type, EncodedElement& out)
{
  const size_t inputs = type == fmt::kCase8 ? 8 : 16;
  if (!expectInputs(block, ops, inputs)) return false;
  const auto groups = tableGroups(block);
  if (groups.empty()) {
    fail(block, cp("нет строки значения по умолчанию"));
    return false;
  }
  std::vector<std::uint16_t> table;
  // The last group is the default and is kept out of the pairs.
  for (size_t g = 0; g + 1 < groups.size(); ++g) {
    std::uint16_t key = 0, value = 0;
    if (!tablePair(groups[g].first, key, value)) {
      fail(block, groups[g].second, cp("ожидается \"значение,выход\" из 16-битных чисел: ") + groups[g].first);
      return false;
    }
    table.push_back(key);
    table.push_back(value);
  }
  std::uint16_t fallback = 0;
  if (!defaultValue(block, groups.back(), fallback)) return false;
  RecordBytes rec;
  // For an 8-input case with two pairs, nIn = 8 + 4 + 1 = 13. The number of pairs is not stored
  // separately; it follows from nIn.
  rec.header(type, inputs + table.size() + 1, ops.out.size());
  rec.words(ops.in);
  rec.words(table);
  rec.word(fallback);
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  return true;
}

bool ElementEncoder::encodeCaseMask(const ElementBlock& block, const Operands& ops, EncodedElement& out)
{
  if (!expectInputs(block, ops, 16)) return false;
  const auto groups = tableGroups(block);
  std::uint16_t exactCount = 0, maskCount = 0;
  // The first group gives the number of exact entries, then of masks. "2,1" calls for 1 + 1 + 2 +
  // 1 = 5 groups: the counts, one mask, two exact entries and the default. This match is what
  // keeps every groups[g] below in range.
  if (groups.empty() || !tablePair(groups[0].first, exactCount, maskCount) ||
      groups.size() != size_t(1) + maskCount + exactCount + 1) {
    fail(block, cp("таблица маски не соответствует своей первой строке \"%%значений,масок;\""));
    return false;
  }
  std::vector<std::uint16_t> masks;
  std::vector<std::uint16_t> exact;
  size_t g = 1;
  // Mask entries come first in the list although their count comes second. After both loops g
  // stands on the default.
  for (int i = 0; i < maskCount; ++i, ++g) {
    std::uint16_t key = 0, mask = 0, value = 0;
    if (!maskEntry(groups[g].first, key, mask, value)) {
      fail(block, groups[g].second, cp("ожидается \"значение-маска,выход\": ") + groups[g].first);
      return false;
    }
    masks.insert(masks.end(), {key, mask, value});
  }
  for (int i = 0; i < exactCount; ++i, ++g) {
    std::uint16_t key = 0, value = 0;
    if (!tablePair(groups[g].first, key, value)) {
      fail(block, groups[g].second, cp("ожидается \"значение,выход\": ") + groups[g].first);
      return false;
    }
    exact.insert(exact.end(), {key, value});
  }
  std::uint16_t fallback = 0;
  if (!defaultValue(block, groups[g], fallback)) return false;
  RecordBytes rec;
  // Masks take three words and exact entries two, so "2,1" gives nIn = 16 + 2 + 3 + 4 + 1 = 26.
  rec.header(fmt::kCaseMask, 16 + 2 + masks.size() + exact.size() + 1, ops.out.size());
  rec.words(ops.in);
  rec.word(exactCount);
  rec.word(maskCount);
  rec.words(masks);
  rec.words(exact);
  rec.word(fallback);
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  return true;
}

bool ElementEncoder::encodeCaseRange(const ElementBlock& block, const Operands& ops, EncodedElement& out)
{
  if (!expectInputs(block, ops, 16)) return false;
  std::vector<std::uint16_t> bounds;
  // This table has neither a count line nor a default. An empty one is accepted and leaves nIn at
  // 16; three ranges make it 22.
  for (const auto& [text, line] : tableGroups(block)) {
    std::uint16_t low = 0, high = 0;
    if (!tablePair(text, low, high)) {
      fail(block, line, cp("ожидается диапазон \"от,до\": ") + text);
      return false;
    }
    bounds.insert(bounds.end(), {low, high});
  }
  RecordBytes rec;
  rec.header(fmt::kCaseRange, 16 + bounds.size(), ops.out.size());
  rec.words(ops.in);
  rec.words(bounds);
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  return true;
}

bool ElementEncoder::encodeFilter(const ElementBlock& block, const Operands& ops, EncodedElement& out)
{
  // Value inputs, then the enable input last.
  if (ops.in.size() < 2 || ops.in.size() > 17) {
    fail(block, cp("фильтру нужно от 1 до 16 входов значения и вход разрешения, задано входов: ") +
                    std::to_string(ops.in.size()));
    return false;
  }
  RecordBytes rec;
  // The extra 1 counts the zero word below. Without it recordSize would come out two bytes short
  // and the next record would be read from the wrong place.
  rec.header(fmt::kFilter, ops.in.size() + 1, ops.out.size());
  rec.words(ops.in);
  rec.word(0);  // offset, kept by the run-time between cycles
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  return true;
}

}  // namespace convlib
