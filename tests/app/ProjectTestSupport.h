#pragma once

#include "app/Project.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace apptest {

// A drivers table for the project's tests: its file is a list of records,
// one a line, under the first line "TABLE"; anything else is refused.
class FakeDriversTable final : public ProjectDriversTable
{
public:
  QStringList records;
  QString fileName;
  int loads = 0;
  int saves = 0;
  int clears = 0;

  QString GetFileName() const override { return fileName; }
  void SetFileName(const QString& path) override { fileName = path; }
  bool LoadFromFile(const QString& path) override
  {
    ++loads;
    const QStringList lines = Cp1251::decode(testsupport::readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!QFile::exists(path)) {
      Ui::messageDlg(QStringLiteral("Нет файла таблицы драйверов"), Ui::MsgType::Error, Ui::Yes);
      return false;
    }
    if (lines.value(0) != QStringLiteral("TABLE")) {
      Ui::messageDlg(QStringLiteral("Это не файл таблицы драйверов"), Ui::MsgType::Error, Ui::Yes);
      return false;
    }
    records = lines.mid(1);
    fileName = path;
    return true;
  }
  bool SaveToFile(const QString&) override
  {
    ++saves;
    QByteArray bytes = "TABLE\r\n";
    for (const QString& r : records)
      bytes += Cp1251::encode(r) + "\r\n";
    return testsupport::writeFile(fileName, bytes);
  }
  void Clear() override
  {
    ++clears;
    records.clear();
    fileName.clear();
  }
  void RefreshGrids() override {}
};

inline QByteArray tableBytes(const QStringList& records)
{
  QByteArray bytes = "TABLE\r\n";
  for (const QString& r : records)
    bytes += Cp1251::encode(r) + "\r\n";
  return bytes;
}

// Settings of their own, a drivers table of their own, a scripted Ui and the
// current folder given back at the end: what every project test needs.
class ProjectFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_cwd = QDir::currentPath();
    // A project without a folder of its own lives in the current folder.
    QDir::setCurrent(dir.path());
    settings = std::make_unique<TInitModule>(nullptr, dir.file(QStringLiteral("graphic.ini")));
    InitModule = settings.get();
    SetProjectDriversTable(&table);
  }
  void TearDown() override
  {
    SetProjectDriversTable(nullptr);
    InitModule = nullptr;
    QDir::setCurrent(m_cwd);
  }

  QString file(const QString& name) const { return dir.file(name); }
  QString projectDir() const { return dir.path() + u'/'; }

  testsupport::TempDir dir;
  std::unique_ptr<TInitModule> settings;
  FakeDriversTable table;
  ScriptedUi ui;

private:
  QString m_cwd;
};

}  // namespace apptest
