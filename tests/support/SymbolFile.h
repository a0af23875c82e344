#pragma once

#include "model/Driver.h"
#include "model/LogicElements.h"
#include "scheme/Scheme.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

// Writes a symbol file of one AND gate: its inputs on connectors of the
// given names, its output on the connector OUT.
inline void writeSymbolFile(const QString& path, const QStringList& inputs)
{
  using namespace Entitys;
  TScheme inner(nullptr);
  inner.SetFileName(path);
  auto* gate = inner.Insert<TAndElement>();
  gate->SetInCount(int(inputs.size()));
  gate->Place(100, 100, 0, 0);
  gate->Number = 1;
  int number = 1;
  auto wire = [&](const QString& name, TInOut* pin) {
    auto* connector = inner.Insert<TVarDriver>();
    connector->Name = name;
    connector->Number = number++;
    connector->Place(pin->X, pin->Y - 10, 0, 0);
    inner.JoinPins(connector->Pins.first(), pin);
  };
  for (int i = 0; i < inputs.size(); ++i)
    wire(inputs[i], gate->GetInput(i));
  wire(QStringLiteral("OUT"), gate->GetOutput(0));
  ASSERT_TRUE(inner.SaveAsSymbol(path));
}

}  // namespace testsupport
