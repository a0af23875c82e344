/*
 * Turns the parameter lines of a state machine element into its binary record. encodeFsm checks
 * the operand limits, has parseFsm fill an FsmText and writes the record only when no reason for
 * refusal comes back, so a refused element leaves out untouched. parseFsm walks the lines with one
 * index that groupsUntilTilde moves forward: a tilde line opens a section and the groups after it
 * belong to that section. The operand counts, rounded up to bytes, fix the length that conditions
 * and output values must have.
 */
#include <string_view>

#include "CompileLog.h"
#include "DataFormat.h"
#include "ElementEncoder.h"
#include "ListFiles.h"
#include "Text.h"

// The state machine's record from its "%~" and "%%" lines: the counts line
// "%~states transitions", the initial and the reset transition, then per
// state "%~count" and its output value followed by its transitions.

namespace convlib {
namespace {

// Once parsed, value and mask have equal length. Targets count states from 1; parseFsm lets 0
// through for the reset transition alone.
struct Transition {
  std::string value;  // bytes, most significant first
  std::string mask;
  int target = 0;
};

// "0101…" (a multiple of 8 characters) into bytes, the first most significant.
bool bitBytes(std::string_view bits, std::string& bytes)
{
  // An empty string passes and gives no bytes, which is what an element without inputs or without
  // outputs needs.
  if (bits.size() % 8 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < bits.size(); i += 8) {
    unsigned value = 0;
    for (size_t k = 0; k < 8; ++k) {
      const char c = bits[i + k];
      if (c != '0' && c != '1') return false;
      // The first character ends up in bit 7: "10000010" becomes 0x82.
      value = (value << 1) | (c == '1' ? 1u : 0u);
    }
    bytes += static_cast<char>(value);
  }
  return true;
}

// "value-mask=code".
bool parseTransition(std::string_view text, Transition& t)
{
  const size_t dash = text.find('-');
  const size_t eq = text.find('=');
  // With one input byte, "00000001-11111111=00000010" gives value 0x01, mask 0xFF and target 2.
  if (dash == std::string_view::npos || eq == std::string_view::npos || eq < dash) return false;
  std::string code;
  if (!bitBytes(text.substr(0, dash), t.value) || !bitBytes(text.substr(dash + 1, eq - dash - 1), t.mask) ||
      !bitBytes(text.substr(eq + 1), code) || code.size() != 1 || t.value.size() != t.mask.size())
    return false;
  // Goes through unsigned char because a plain char may be signed, which would turn state 200 into
  // a negative number.
  t.target = static_cast<unsigned char>(code[0]);
  return true;
}

// Groups of the "%%" lines from params[first] up to the next "%~" line.
std::vector<std::string> groupsUntilTilde(const std::vector<ParamLine>& params, size_t& index)
{
  std::vector<std::string> groups;
  // Stops with index on the next tilde line or at the end, which is where parseFsm goes on
  // reading.
  while (index < params.size() && !params[index].tilde) {
    forEachGroup(params[index].text, [&groups](std::string_view group) { groups.emplace_back(group); });
    ++index;
  }
  return groups;
}

struct FsmText {
  int states = 0;
  int transitions = 0;
  Transition initial;
  Transition reset;
  struct State {
    std::string outputs;
    std::vector<Transition> transitions;
  };
  std::vector<State> blocks;
};

// Parses the lines; returns an empty text on success, else the reason.
std::string parseFsm(const std::vector<ParamLine>& params, size_t inBytes, size_t outBytes, FsmText& fsm)
{
  size_t i = 0;
  if (params.empty() || !params[0].tilde)
    return cp("нет строки \"%~состояний переходов\" (файл машины состояний не прочитан?)");
  const auto counts = splitWords(params[0].text);
  long long states = 0, transitions = 0;
  // A target is one byte in the record, hence 255 states at most; the transition count is a 16-bit
  // word.
  if (counts.size() != 2 || !parseInt(counts[0], states) || !parseInt(counts[1], transitions) || states < 1 ||
      states > 255 || transitions < 0 || transitions > 65535)
    return cp("строка \"%~состояний переходов\": от 1 до 255 состояний и до 65535 переходов");
  fsm.states = static_cast<int>(states);
  fsm.transitions = static_cast<int>(transitions);
  ++i;
  const auto head = groupsUntilTilde(params, i);
  if (head.size() != 2 || !parseTransition(head[0], fsm.initial) || !parseTransition(head[1], fsm.reset))
    return cp("ожидаются строки начального перехода и перехода сброса");
  // parseTransition has only matched value against mask, so their length still has to be compared
  // with the inputs.
  for (const Transition* t : {&fsm.initial, &fsm.reset}) {
    if (t->value.size() != inBytes) return cp("длина условия перехода не соответствует числу входов");
  }
  if (fsm.initial.target < 1 || fsm.initial.target > fsm.states || fsm.reset.target > fsm.states)
    return cp("начальный переход или переход сброса ведет в несуществующее состояние");
  int total = 0;
  while (i < params.size()) {
    long long count = 0;
    if (!params[i].tilde || !parseInt(trim(params[i].text), count) || count < 0 || count > 65535)
      return cp("ожидается строка состояния \"%~переходов\"");
    ++i;
    const auto groups = groupsUntilTilde(params, i);
    // The first group is the state's output value, so "%~2" must be followed by three groups.
    if (groups.size() != size_t(count) + 1)
      return cp("число переходов состояния ") + std::to_string(fsm.blocks.size() + 1) +
             cp(" не соответствует его строке \"%~\"");
    FsmText::State state;
    if (!bitBytes(groups[0], state.outputs) || state.outputs.size() != outBytes)
      return cp("длина выходного значения состояния ") + std::to_string(fsm.blocks.size() + 1) +
             cp(" не соответствует числу выходов");
    for (size_t g = 1; g < groups.size(); ++g) {
      Transition t;
      if (!parseTransition(groups[g], t) || t.value.size() != inBytes)
        return cp("неверный переход состояния ") + std::to_string(fsm.blocks.size() + 1) + ": " + groups[g];
      if (t.target < 1 || t.target > fsm.states)
        return cp("переход состояния ") + std::to_string(fsm.blocks.size() + 1) +
               cp(" ведет в несуществующее состояние");
      state.transitions.push_back(t);
    }
    total += static_cast<int>(count);
    fsm.blocks.push_back(std::move(state));
  }
  // The record carries the declared counts, so they must equal what was read. This can only be
  // known after the last block.
  if (static_cast<int>(fsm.blocks.size()) != fsm.states || total != fsm.transitions)
    return cp("число состояний или переходов не соответствует строке \"%~состояний переходов\"");
  return {};
}

// Writes no length, so the width follows from the input count alone: with 10 inputs, two value
// bytes, two mask bytes and the target make 5 bytes.
void putTransition(RecordBytes& rec, const Transition& t)
{
  rec.bytes() += t.value;
  rec.bytes() += t.mask;
  rec.byte(static_cast<std::uint8_t>(t.target));
}

}  // namespace

bool ElementEncoder::encodeFsm(const ElementBlock& block, const Operands& ops, EncodedElement& out)
{
  if (ops.in.size() > size_t(fmt::kMaxFsmBits) || ops.out.size() > size_t(fmt::kMaxFsmBits)) {
    fail(block, cp("машине состояний доступно не более 120 входов и 120 выходов"));
    return false;
  }
  FsmText fsm;
  // Rounds up to whole bytes: 9 inputs need 2 bytes, so each value and each mask must be written
  // with 16 characters.
  const std::string reason = parseFsm(block.params, (ops.in.size() + 7) / 8, (ops.out.size() + 7) / 8, fsm);
  if (!reason.empty()) {
    fail(block, reason);
    return false;
  }
  RecordBytes rec;
  rec.header(fmt::kFsm, ops.in.size(), ops.out.size());
  rec.words(ops.in);
  rec.word(static_cast<std::uint16_t>(fsm.states));
  rec.word(static_cast<std::uint16_t>(fsm.transitions));
  putTransition(rec, fsm.initial);
  putTransition(rec, fsm.reset);
  for (const FsmText::State& state : fsm.blocks) {
    // The count goes before the output value, so a reader knows how many transitions follow.
    rec.word(static_cast<std::uint16_t>(state.transitions.size()));
    rec.bytes() += state.outputs;
    for (const Transition& t : state.transitions) putTransition(rec, t);
  }
  rec.words(ops.out);
  out.bytes = std::move(rec.bytes());
  // Reached only by a finished record, so refused elements are not counted.
  ++m_fsms;
  return true;
}

}  // namespace convlib
