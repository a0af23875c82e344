/*
 * Checks a drawn state machine, writes a checked one out as translator lines, and steps it in
 * simulation. CheckMessage finds the one transition that starts the machine and leaves it in
 * m_initial; the writer and the simulation both read it from there, so the check has to run first.
 * Conditions are patterns of 0, 1 and X, with one character for each input. The active state is
 * shared too: the check uses it to point at a faulty state, the simulation to remember where the
 * machine stands.
 */
#include "fsm/fsmScheme.h"
#include "fsm/FSMWindow.h"
#include "platform/Ui.h"

using namespace FSMEntitys;

namespace {
const QString kBadConditions = QStringLiteral(" неправильные условия переходов ");
const QString kUnbound = QStringLiteral(" не все переходы подсоединены к состояниям ");
const QString kNoInitial = QStringLiteral(" где первый переход?");
const QString kBadOutput = QStringLiteral(" неправильная длина выходного значения ");
const QString kOverlap = QStringLiteral(" неопределенность условий переходов ");
// The codes of states are eight bits wide: state 256 would be code 0, the
// state the machine is in before it starts.
const QString kTooManyStates = QStringLiteral(" слишком много состояний (больше 255) ");

// An empty pattern passes, so callers test the length themselves.
bool OnlyOf(const QString& pattern, QStringView allowed)
{
  for (QChar c : pattern)
    if (!allowed.contains(c)) return false;
  return true;
}

QString LabelPattern(const TfsmElement* object)
{
  // A missing object, a missing label and an empty label all give an empty string. Where the
  // difference matters, callers ask LiveCond first.
  const TfsmCond* label = object ? object->LiveCond() : nullptr;
  return label ? label->GetPattern() : QString();
}

// The transitions that leave a state, as the machine sees them.
QList<TfsmLink*> LiveOutgoing(const TfsmElement* state)
{
  QList<TfsmLink*> list;
  for (TfsmLink* t : state->Outgoing)
    if (t->IsLive() && t->LiveSource() == state) list.append(t);
  return list;
}

QString Code(int code)
{
  // Keeps the low eight bits, so 5 becomes 00000101.
  return QString::number(code & 0xFF, 2).rightJustified(8, QLatin1Char('0'));
}
}  // namespace

bool TFSMScheme::ConditionMatches(const QString& pattern, const QString& inputs)
{
  // X is a wildcard only on the pattern side: 1X matches 10, but 10 does not match 1X. That is why
  // ConditionsOverlap tries each pair both ways round.
  if (pattern.size() != inputs.size()) return false;
  for (qsizetype i = 0; i < pattern.size(); ++i)
    if (pattern[i] != inputs[i] && pattern[i] != QLatin1Char('X')) return false;
  return true;
}

bool TFSMScheme::ConditionsOverlap(TfsmElement* state) const
{
  QStringList patterns;
  for (const TfsmLink* t : LiveOutgoing(state)) patterns.append(LabelPattern(t));
  if (const TfsmResetLink* reset = LiveResetTransition()) {
    const QString r = LabelPattern(reset);
    for (const QString& p : patterns)
      if (ConditionMatches(r, p) || ConditionMatches(p, r)) return true;
  }
  for (qsizetype i = 0; i < patterns.size(); ++i)
    for (qsizetype j = 0; j < patterns.size(); ++j)
      if (i != j && (ConditionMatches(patterns[i], patterns[j]) || ConditionMatches(patterns[j], patterns[i])))
        return true;
  return false;
}

QString TFSMScheme::CheckMessage()
{
  // Forgotten first, so that a check that stops early leaves no transition from the previous one
  // behind.
  m_initial = nullptr;
  const int inputs = GetInputCount();
  const TfsmResetLink* reset = LiveResetTransition();
  for (TfsmLink* t : Links()) {
    const TfsmCond* label = t->LiveCond();
    // The length must equal the input count, so adding an input makes the existing labels fail
    // until they are edited. With no inputs an empty pattern is accepted.
    if (!label || label->GetPattern().size() != inputs || !OnlyOf(label->GetPattern(), u"01X")) return kBadConditions;
    if (!t->LiveTarget()) return kUnbound;
    if (t->LiveSource()) continue;
    // The reset transition has no source and is never the initial one; a
    // second one is a transition that leads nowhere from nowhere.
    if (t->Kind() == fsmResetTransition) {
      if (t != reset) return kUnbound;
      continue;
    }
    // Only an ordinary transition without a source gets here, and a second one is refused, so the
    // machine has a single way in.
    if (m_initial) return kUnbound;
    m_initial = t;
  }
  if (!m_initial) return kNoInitial;
  const QList<TfsmElement*> states = States();
  if (states.size() > kMaxStates) return kTooManyStates;
  const int outputs = GetOutputCount();
  for (TfsmElement* state : states) {
    const QString value = LabelPattern(state);
    // X is not allowed in an output value. The test for empty also refuses a state without a label
    // when the machine has no outputs.
    if (value.isEmpty() || value.size() != outputs || !OnlyOf(value, u"01")) {
      SetActiveState(state);
      return kBadOutput;
    }
    if (ConditionsOverlap(state)) {
      SetActiveState(state);
      return kOverlap;
    }
  }
  return QString();
}

bool TFSMScheme::Check()
{
  const QString message = CheckMessage();
  if (message.isEmpty()) return true;
  Ui::showMessage(message);
  return false;
}

void TFSMScheme::WriteTranslatorText(QStringList& lines)
{
  if (!m_initial || !m_initial->IsLive()) return;  // only a checked machine has lines
  const QList<TfsmElement*> states = States();
  int transitions = 0;
  int code = 0;
  // Codes are given out from 1 before any line is written, because a transition may lead to a
  // state further down the list.
  for (TfsmElement* state : states) {
    state->Code = ++code;
    transitions += int(LiveOutgoing(state).size());
  }
  lines.append(QStringLiteral("%~") + QString::number(states.size()) + QLatin1Char(' ') + QString::number(transitions) +
               QLatin1Char(' '));

  const QString initial = LabelPattern(m_initial);
  // Patterns are filled up on the left to whole bytes: 3 inputs get five extra places, 8 inputs
  // get none. The mask is filled with ones, which mark places to ignore.
  const int d = int(initial.size() % 8);
  const QString zeros = d ? QString(8 - d, QLatin1Char('0')) : QString();
  const QString ones = d ? QString(8 - d, QLatin1Char('1')) : QString();
  // With three inputs, 1X0 leading to the state with code 2 gives %%00000100-11111010=00000010;
  auto line = [&](const QString& pattern, const TfsmLink* t) {
    QString value = pattern, mask(pattern.size(), QLatin1Char('0'));
    for (qsizetype i = 0; i < pattern.size(); ++i)
      if (pattern[i] == QLatin1Char('X')) {
        value[i] = QLatin1Char('0');
        mask[i] = QLatin1Char('1');
      }
    const TfsmElement* target = t->LiveTarget();
    return QStringLiteral("%%") + zeros + value + QLatin1Char('-') + ones + mask + QLatin1Char('=') +
           Code(target ? target->Code : 0) + QLatin1Char(';');
  };
  lines.append(line(initial, m_initial));
  if (const TfsmResetLink* reset = LiveResetTransition()) {
    lines.append(line(LabelPattern(reset), reset));
  } else {
    // Without a reset transition, a line that ignores every bit and leads to code 0 takes its
    // place, so the state lines still start after two lines.
    const int width = int(ones.size() + initial.size());
    lines.append(QStringLiteral("%%") + QString(width, QLatin1Char('0')) + QLatin1Char('-') +
                 QString(width, QLatin1Char('1')) + QStringLiteral("=00000000;"));
  }
  for (TfsmElement* state : states) state->WriteTranslatorText(lines);
}

// Simulation -------------------------------------------------------------------------

void TFSMScheme::StartSimulation()
{
  if (!m_window) return;
  m_simulating = true;
  SetSimulationInputs(m_window->InputBoxPattern());
  // The first live state in the selection becomes the starting point; without one, the active
  // state stays as it was.
  for (TfsmEntity* object : Selection)
    if (object->IsState() && object->IsLive()) {
      SetActiveState(static_cast<TfsmElement*>(object));
      break;
    }
  SimulationStep();
}

void TFSMScheme::StopSimulation()
{
  m_simulating = false;
  SetActiveState(nullptr);
}

void TFSMScheme::SimulationStep()
{
  TfsmElement* next = nullptr;
  if (m_active) {
    const TfsmResetLink* reset = LiveResetTransition();
    // Reset is tried before the state's own transitions. LiveCond is asked because a missing label
    // would read as an empty pattern and match empty inputs.
    if (reset && reset->LiveCond() && ConditionMatches(LabelPattern(reset), m_simInputs)) {
      next = reset->LiveTarget();
    } else {
      for (const TfsmLink* t : LiveOutgoing(m_active))
        if (t->LiveCond() && ConditionMatches(LabelPattern(t), m_simInputs)) {
          next = t->LiveTarget();
          break;
        }
    }
  } else if (m_initial && m_initial->IsLive() && m_initial->LiveCond() &&
             ConditionMatches(LabelPattern(m_initial), m_simInputs)) {
    next = m_initial->LiveTarget();
  }
  // When nothing matches, or the transition taken has no live target, the state and the outputs
  // stay as they are.
  if (!next) return;
  SetActiveState(next);
  SetSimulationOutputs(LabelPattern(next));
  if (m_window) m_window->ShowOutputs(m_simOutputs);
}

void TFSMScheme::SetSimulationInputs(const QString& s)
{
  if (s != m_simInputs) m_simInputs = s;
}

void TFSMScheme::SetSimulationOutputs(const QString& s)
{
  if (s != m_simOutputs) m_simOutputs = s;
}

void TFSMScheme::SetActiveState(TfsmElement* state)
{
  // The old state is still called here, so m_active must not outlive its object. Null leaves no
  // state active.
  if (state == m_active) return;
  if (m_active) m_active->SetActive(false);
  if (state) state->SetActive(true);
  m_active = state;
}
