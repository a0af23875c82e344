#pragma once

#include <QString>

namespace Entitys {

// What the element-list writers need of the translator and the main window:
// the translator's log (TLogFile::AddError of the main window's translator)
// and the resolution of a jump target. The application installs one at
// start-up; tests install their own.
class TTranslatorServices
{
public:
  virtual ~TTranslatorServices() = default;
  // Appends the text to the compile log and counts one error.
  virtual void AddError(const QString& text) = 0;
  // Loads the target scheme; with an empty targetElement fills in the first
  // element in processing order. 0 on success, 1 on an error (the main window
  // has told the user why). counter is never written.
  virtual int ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                                const QString& elementName, QString& targetElement) = 0;
};

// Installs the services (not owned) and returns the previous ones.
TTranslatorServices* SetTranslatorServices(TTranslatorServices* services);
TTranslatorServices* TranslatorServices();
// AddError of the installed services; without any the error goes to the
// program's log output, so that it is never lost silently.
void ReportTranslatorError(const QString& text);

}  // namespace Entitys
