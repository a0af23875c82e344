/*
 * Holds one shared pointer to the installed services, through which error reports are routed.
 */
#include "model/TranslatorServices.h"

#include <QDebug>

namespace Entitys {

namespace {
TTranslatorServices* g_services = nullptr;
}

TTranslatorServices* SetTranslatorServices(TTranslatorServices* services)
{
  // Handing back the old pointer lets a caller restore it later, null included.
  TTranslatorServices* previous = g_services;
  g_services = services;
  return previous;
}

TTranslatorServices* TranslatorServices()
{
  return g_services;
}

void ReportTranslatorError(const QString& text)
{
  if (g_services)
    g_services->AddError(text);
  else
    qWarning().noquote() << "translation error with no translator installed:" << text;
}

}  // namespace Entitys
