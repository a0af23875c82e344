#pragma once

#include "DebugFileBuilder.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"

#include <QString>
#include <QVector>

#include <gtest/gtest.h>

namespace qvactest {

using namespace DebugData;

// Input i of a test element lives in bytes 0-7, output j in bytes 16-23.
constexpr quint16 I(int i, bool invert = false) { return makeOperand(i / 8, i % 8, invert); }
constexpr quint16 O(int j, bool invert = false) { return makeOperand(16 + j / 8, j % 8, invert); }

inline QVector<quint16> ins(int n, int from = 0)
{
  QVector<quint16> v;
  for (int i = 0; i < n; ++i)
    v << I(from + i);
  return v;
}

inline QVector<quint16> outs(int n)
{
  QVector<quint16> v;
  for (int j = 0; j < n; ++j)
    v << O(j);
  return v;
}

// A run-time with its own signal tables, so tests never share state.
struct Rig {
  SignalTables tables;
  QVAC qvac;
  Rig() { qvac.SetSignalTables(&tables); }

  int load(const DebugFileBuilder& b) { return qvac.LoadBytes(b.build()); }
  // Sets input i from character i of bits ('0'/'1'; blanks and '-' skipped).
  void setInputs(const QString& bits)
  {
    int i = 0;
    for (QChar c : bits) {
      if (c == u' ')
        continue;
      if (c != u'-')
        qvac.SetBit(operandByte(I(i)), operandBit(I(i)), c == u'1');
      ++i;
    }
  }
  // The raw output bits 0..n-1 as '0'/'1'.
  QString outputs(int n) const
  {
    QString s;
    for (int j = 0; j < n; ++j)
      s += qvac.GetBit(operandByte(O(j)), operandBit(O(j))) ? u'1' : u'0';
    return s;
  }
};

}  // namespace qvactest
