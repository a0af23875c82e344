#pragma once

#include "drivers/DriversInfo.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <memory>

namespace driverstest {

// A settings module for one test, with "Проверка при добавлении" as asked;
// the global goes back to none when the test ends.
class Settings
{
public:
  explicit Settings(bool strict)
      : m_module(std::make_unique<TInitModule>(nullptr, m_dir.file(QStringLiteral("graphic.ini"))))
  {
    m_module->CheckBitOnAdd = strict;
    InitModule = m_module.get();
  }
  ~Settings() { InitModule = nullptr; }
  TInitModule& module() { return *m_module; }

private:
  testsupport::TempDir m_dir;
  std::unique_ptr<TInitModule> m_module;
};

// A small table: types SYS (0, read-only), PARAM (6); drivers SYS_IN
// (input, 512 bits), SYS_OUT (output, 640 bits); bits A, B, C on SYS_IN 0…2.
inline void FillSmallTable(TDriversInfo& t)
{
  t.AddType(QStringLiteral("SYS"), 0, true);
  t.AddType(QStringLiteral("PARAM"), 6, false);
  t.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0x100, 512, 0);
  t.AddDriver(QStringLiteral("SYS_OUT"), QStringLiteral("SYS"), 1, 0x200, 640, 5);
  t.AddBit(QStringLiteral("A"), QStringLiteral("SYS_IN"), 0, QStringLiteral("первый"));
  t.AddBit(QStringLiteral("B"), QStringLiteral("SYS_IN"), 1, QStringLiteral("второй"));
  t.AddBit(QStringLiteral("C"), QStringLiteral("SYS_IN"), 2, QStringLiteral("третий"));
}

}  // namespace driverstest
