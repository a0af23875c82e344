/*
 * Gives tests two separate routes to a state machine, one as file bytes and one as objects
 * inserted into a live TFSMScheme. The byte builder starts from a fixed 228-byte header and
 * appends records behind it through chained calls, so call order is file order; the count given to
 * the constructor is not checked against the records added later. BuildMachine inserts states
 * before transitions, because AddLink passes coordinates and no state pointers, so the ends have
 * to find states already in place. The radius option works through the global InitModule and lasts
 * as long as its object.
 */
#pragma once

#include "fsm/fsmScheme.h"
#include "settings/InitApp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>

// State-machine files built byte by byte from the documented layout, and a
// small machine built through the document's factories.
namespace fsmfixtures {

class FileBuilder
{
public:
  FileBuilder(int version, int count, const QByteArray& headerName = "m.fsm", quint32 magic = 0x71190625)
  {
    m_bytes.fill('\0', 228);
    putString(0, headerName, 40);
    putInt(44, version);
    putInt(48, count);
    putInt(52, qint32(magic));
    std::memcpy(m_bytes.data() + 56, "Marvesund", 9);
  }

  // The counts overwrite header fields while the names go to the end, so a second call replaces
  // the counts but keeps the earlier names.
  FileBuilder& pins(const QStringList& inputs, const QStringList& outputs, int nameSize = 81)
  {
    putInt(128 + 84, int(inputs.size()));
    putInt(128 + 88, int(outputs.size()));
    for (const QStringList* list : {&inputs, &outputs})
      for (const QString& name : *list) {
        QByteArray record(nameSize, '\0');
        const QByteArray text = name.toLatin1().left(nameSize - 1);
        record[0] = char(text.size());
        std::memcpy(record.data() + 1, text.constData(), size_t(text.size()));
        m_bytes += record;
      }
    return *this;
  }

  // One kind byte, then 136 bytes; the name starts at 13, so it may take at most 123 bytes.
  FileBuilder& state(int fileNumber, int x, int y, const QByteArray& name)
  {
    QByteArray r(136, '\0');
    put(r, 0, fileNumber);
    put(r, 4, x);
    put(r, 8, y);
    r[12] = char(name.size());
    std::memcpy(r.data() + 13, name.constData(), size_t(name.size()));
    m_bytes += char(1) + r;
    return *this;
  }

  // Points x0, y0 … x3, y3; source and target are the states' numbers.
  FileBuilder& link(int kind, int fileNumber, std::initializer_list<int> points, int source, int target,
                    bool straight = false)
  {
    // Eight coordinates fill bytes 4 to 35; a ninth would land on the source number's place at 36.
    QByteArray r(88, '\0');
    put(r, 0, fileNumber);
    int at = 4;
    for (int p : points) {
      put(r, at, p);
      at += 4;
    }
    put(r, 36, source);
    put(r, 40, target);
    r[44] = char(straight ? 1 : 0);
    m_bytes += char(kind) + r;
    return *this;
  }

  FileBuilder& label(int number, int x, int y, int ax, int ay, const QByteArray& pattern, int owner, bool onLink)
  {
    // The pattern has bytes 21 to 103, 83 at most, before the owner's number at 104.
    QByteArray r(152, '\0');
    put(r, 0, number);
    put(r, 4, x);
    put(r, 8, y);
    put(r, 12, ax);
    put(r, 16, ay);
    r[20] = char(pattern.size());
    std::memcpy(r.data() + 21, pattern.constData(), size_t(pattern.size()));
    put(r, 104, owner);
    r[108] = char(onLink ? 1 : 0);
    m_bytes += char(2) + r;
    return *this;
  }

  FileBuilder& raw(const QByteArray& bytes)
  {
    m_bytes += bytes;
    return *this;
  }

  const QByteArray& bytes() const { return m_bytes; }

private:
  static void put(QByteArray& b, int at, qint32 v) { qToLittleEndian(v, b.data() + at); }
  void putInt(int at, qint32 v) { put(m_bytes, at, v); }
  // The capacity leaves out the length byte: 40 uses bytes 0 to 40, short of the version at 44.
  void putString(int at, const QByteArray& s, int capacity)
  {
    const QByteArray t = s.left(capacity);
    m_bytes[at] = char(t.size());
    std::memcpy(m_bytes.data() + at + 1, t.constData(), size_t(t.size()));
  }

  QByteArray m_bytes;
};

// Two states A (100, 100) and B (300, 100), radius 30, inputs "a", "b" and
// output "q": the initial transition (XX) to A, A to B on 1X, B to A on 0X;
// A outputs 0, B outputs 1.
struct Machine {
  TFSMScheme::TfsmElement* a = nullptr;
  TFSMScheme::TfsmElement* b = nullptr;
  TFSMScheme::TfsmLink* initial = nullptr;
  TFSMScheme::TfsmLink* ab = nullptr;
  TFSMScheme::TfsmLink* ba = nullptr;
};

inline TFSMScheme::TfsmElement* AddState(TFSMScheme& doc, int x, int y, const QString& name, const QString& output)
{
  auto* state = doc.InsertState();
  state->SetRadius(30);
  state->SetX(x);
  state->SetY(y);
  state->SetText(name);
  // A null string leaves the output label out, while an empty one still inserts a label.
  if (!output.isNull()) doc.InsertOutputValue(state)->SetPattern(output);
  return state;
}

inline TFSMScheme::TfsmLink* AddLink(TFSMScheme& doc, int x0, int y0, int x3, int y3, const QString& condition)
{
  auto* link = doc.InsertStraightLink(x0, y0, x3, y3);
  if (!condition.isNull()) doc.InsertCondition(link)->SetPattern(condition);
  link->EndMove();
  return link;
}

inline Machine BuildMachine(TFSMScheme& doc)
{
  doc.SetInputNames({QStringLiteral("a"), QStringLiteral("b")});
  doc.SetOutputNames({QStringLiteral("q")});
  Machine m;
  m.a = AddState(doc, 100, 100, QStringLiteral("A"), QStringLiteral("0"));
  m.b = AddState(doc, 300, 100, QStringLiteral("B"), QStringLiteral("1"));
  // Starts 80 units from A and ends 5 from it, so with radius 30 its target alone meets a state.
  m.initial = AddLink(doc, 20, 100, 95, 100, QStringLiteral("XX"));
  m.ab = AddLink(doc, 105, 100, 295, 100, QStringLiteral("1X"));
  // Ten units off ab's line keeps the two apart, yet both ends stay within 30 of their states.
  m.ba = AddLink(doc, 305, 110, 105, 110, QStringLiteral("0X"));
  return m;
}

// The state radius option ("Радиус состояния ") for one scope.
class StateRadiusOption
{
public:
  explicit StateRadiusOption(int radius) : m_settings(nullptr, QString())
  {
    m_settings.StateRadius = radius;
    InitModule = &m_settings;
  }
  // Goes to null and not to an earlier value, so these objects must not be nested.
  ~StateRadiusOption() { InitModule = nullptr; }

private:
  TInitModule m_settings;
};

// Draws that are the same on every platform (the standard distributions
// are not): a seeded generator of the tests' own.
class Draws
{
public:
  explicit Draws(quint64 seed) : m_state(seed) {}
  quint32 next()
  {
    m_state += 0x9E3779B97F4A7C15ull;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return quint32((z ^ (z >> 31)) >> 32);
  }
  // n must be above zero, since it is the divisor.
  int below(int n) { return int(next() % quint32(n)); }
  // Both bounds are included: between(3, 5) is 3 plus 0, 1 or 2.
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }

private:
  quint64 m_state;
};

}  // namespace fsmfixtures
