#pragma once

#include "model/Entity.h"

// Stands for a driver pin: an element with one pin whose name is the signal.
class FakeDriverPin : public Entitys::TElement
{
public:
  explicit FakeDriverPin(const QString& signal) : Entitys::TElement(nullptr)
  {
    Name = signal;
    Type = QStringLiteral("Driver Bit");
    AddPin(0, 10, QStringLiteral("Bit"), 2, false);
  }
  bool IsDriverPin() const override { return true; }
};
