/*
 * Answers two requests from code that writes out scheme elements: it passes error texts on to the
 * compile log, and it settles which element a jump into another scheme lands on. For a jump, the
 * target scheme is read afresh from disk at each call, and the caller's element name is filled in
 * only when it came empty.
 */
#include "translator/LogFileServices.h"

#include "platform/Ui.h"
#include "scheme/Scheme.h"
#include "translator/LogFile.h"
#include "translator/TranslatorHost.h"

TLogFileServices::TLogFileServices(TLogFile& log, std::function<TTranslatorProject*()> project)
    : m_log(log), m_project(std::move(project))
{
}

void TLogFileServices::AddError(const QString& text)
{
  m_log.AddError(text);
}

int TLogFileServices::ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                                        const QString& elementName, QString& targetElement)
{
  Q_UNUSED(counter);
  TTranslatorProject* project = m_project ? m_project() : nullptr;
  TScheme scheme(nullptr);
  scheme.SetFileName(project ? project->GetFullPath(targetScheme, true) : QString());
  // A missing or damaged target leaves the document empty: no first element.
  const TScheme::LoadResult loaded = scheme.LoadFromFile();
  Q_UNUSED(loaded);
  // A name already given is accepted as it stands; the search below serves jumps that name only a
  // scheme.
  if (!targetElement.isEmpty())
    return 0;
  // The first element is defined only by a valid processing order, so any non-zero result ends the
  // search before NextInOrder is asked.
  if (scheme.CheckOrder(0) != 0) {
    Ui::showMessage(QStringLiteral("Схема ") + targetScheme +
                    QStringLiteral(" не упорядочена! \n Невозможно определить элемент для перехода ") + elementName +
                    QStringLiteral(" на схеме ") + schemeFile);
    return 1;
  }
  if (const Entitys::TElement* first = scheme.NextInOrder(true)) {
    targetElement = first->Name;
    return 0;
  }
  // Reached when the order check passed but there is no first element, as in a scheme without
  // elements.
  Ui::showMessage(QStringLiteral("В элементе ") + elementName + QStringLiteral(" схемы ") + schemeFile +
                  QStringLiteral(" переход на неизвестный элемент ") + targetElement + QStringLiteral(" схемы ") +
                  targetScheme);
  return 1;
}
