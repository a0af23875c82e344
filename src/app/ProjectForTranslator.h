#pragma once

#include "translator/TranslatorHost.h"

class TProject;

// The open project as the translator sees it: forwards to the project it
// borrows, which must outlive it.
class ProjectForTranslator final : public TTranslatorProject
{
public:
  explicit ProjectForTranslator(TProject& project) : m_project(project) {}

  QString GetProjectDir() const override;
  QString GetErrorFilePath() const override;
  int GetFileCount() const override;
  QString FirstFile() override;
  QString NextFile() override;
  QString GetFullPath(const QString& name, bool scheme) const override;
  void ClearLinkedFiles() override;
  void AddLinkedFile(const QString& name) override;
  void AddLinkedFiles(const QStringList& names) override;
  int DeviceType() const override;
  int DeviceVersion() const override;
  int NumIterations() const override;
  bool ConvertToText() const override;
  bool Convert() const override;
  void SetStatistics(const Statistics& statistics) override;

private:
  TProject& m_project;
};

// The code that the translate command hands to the conversion library for
// the project's device, and whether the run then offers the upload or the
// conversion for the PLC follows instead.
struct TranslateChoice {
  quint8 code = 1;
  bool askUpload = true;
  bool convertForPlc = false;
};
TranslateChoice TranslateChoiceFor(int deviceType, int deviceVersion);
