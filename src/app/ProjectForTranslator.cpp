/*
 * Answers the translator from the borrowed project and picks the conversion code for a device. The
 * adapter keeps nothing but the reference, so each answer reflects the project at the time of the
 * call, and the linked files and statistics it is handed go straight into the project.
 * TranslateChoiceFor stands apart and depends on its two arguments alone.
 */
#include "app/ProjectForTranslator.h"

#include "app/Project.h"

QString ProjectForTranslator::GetProjectDir() const
{
  return m_project.GetProjectDir();
}

QString ProjectForTranslator::GetErrorFilePath() const
{
  return m_project.GetErrorFilePath();
}

int ProjectForTranslator::GetFileCount() const
{
  return m_project.GetFileCount();
}

QString ProjectForTranslator::FirstFile()
{
  return m_project.FirstFile();
}

QString ProjectForTranslator::NextFile()
{
  return m_project.NextFile();
}

QString ProjectForTranslator::GetFullPath(const QString& name, bool scheme) const
{
  return m_project.GetFullPath(name, scheme);
}

void ProjectForTranslator::ClearLinkedFiles()
{
  m_project.ClearLinkedFiles();
}

void ProjectForTranslator::AddLinkedFile(const QString& name)
{
  m_project.AddLinkedFile(name);
}

void ProjectForTranslator::AddLinkedFiles(const QStringList& names)
{
  m_project.AddLinkedFiles(names);
}

int ProjectForTranslator::DeviceType() const
{
  return m_project.DeviceType;
}

int ProjectForTranslator::DeviceVersion() const
{
  return m_project.DeviceVersion;
}

int ProjectForTranslator::NumIterations() const
{
  return m_project.NumIterations;
}

bool ProjectForTranslator::ConvertToText() const
{
  return m_project.ConvertToText;
}

// The project holds a number here, and any value except 0 counts as yes.
bool ProjectForTranslator::Convert() const
{
  return m_project.Convert != 0;
}

// Overwrites all six counts together, so none is left from an earlier run.
void ProjectForTranslator::SetStatistics(const Statistics& s)
{
  m_project.InputCount = s.InputCount;
  m_project.OutputCount = s.OutputCount;
  m_project.TransitCount = s.TransitCount;
  m_project.TemporaryCount = s.TemporaryCount;
  m_project.ElementCount = s.ElementCount;
  m_project.TimerCount = s.TimerCount;
}

// Device 1 with version 7 gives code 2 and the PLC conversion; version 8 falls through to code 1
// with the upload offer, as does -1, which becomes 4294967295 when unsigned.
TranslateChoice TranslateChoiceFor(int deviceType, int deviceVersion)
{
  if (deviceType == 0 && deviceVersion == 1)
    return {2, true, false};
  // Compared as unsigned: a negative version is not one of the PLC's.
  if (deviceType == 1 && quint32(deviceVersion) <= 7)
    return {2, false, true};
  // Also the answer for type 0, version 0, the defaults of a project file without device keys.
  return {1, true, false};
}
