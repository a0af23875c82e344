#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace testsupport {

// The number a spin field took last, as QSpinBox keeps it, without taking
// what is typed: what a test compares once the field was left or set. The
// program reads its fields only through ClampSpinBox::takenValue().
inline int spinValue(const QSpinBox* spin)
{
  return spin->value();
}

inline double spinValue(const QDoubleSpinBox* spin)
{
  return spin->value();
}

}  // namespace testsupport
