#pragma once

#include "model/TranslatorServices.h"

#include <functional>

class TLogFile;
class TTranslatorProject;

// The translator's side of what the element-list writers call: errors go to
// the translator's compile log and count there; a jump's target element is
// found in the target scheme of the open project. The main window and the
// command-line tool install one for their translator; it borrows both.
class TLogFileServices final : public Entitys::TTranslatorServices
{
public:
  // project answers the open project at each call (nullptr for none).
  TLogFileServices(TLogFile& log, std::function<TTranslatorProject*()> project);

  void AddError(const QString& text) override;
  // Loads the target scheme (looked up in the project's scheme list) without
  // a window; an empty target element becomes the first element of its
  // processing order. 0 on success, 1 after a message.
  int ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                        const QString& elementName, QString& targetElement) override;

private:
  TLogFile& m_log;
  std::function<TTranslatorProject*()> m_project;
};
