#include "app/MainServices.h"

#include "app/Main.h"
#include "translator/LogFile.h"

#include <QLabel>

void MainServices::AddError(const QString& text)
{
  if (m_main && m_main->LogFile)
    m_main->LogFile->AddError(text);
}

int MainServices::ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                                    const QString& elementName, QString& targetElement)
{
  return m_main ? m_main->ResolveGotoTarget(schemeFile, targetScheme, counter, elementName, targetElement) : 1;
}

bool MainServices::ListProjectSchemes(QStringList& names)
{
  return m_main && m_main->ListProjectSchemes(QString(), names);
}

bool MainServices::ListSchemeElements(const QString& scheme, QStringList& names)
{
  return m_main && m_main->ListSchemeElements(scheme, names);
}

QString MainServices::ProjectName() const
{
  return m_main ? m_main->ProjNameLabel->text() : QString();
}

void MainServices::OpenHelpFile(const QString& name)
{
  if (m_main)
    m_main->OpenHelpFile(name);
}

void MainServices::FindSignal(const QString& name)
{
  if (m_main)
    m_main->FindSignal(name);
}

void MainServices::Install()
{
  Entitys::SetTranslatorServices(this);
  SetSchemeListProvider(this);
  SetDriversMainServices(this);
}

void MainServices::Uninstall()
{
  if (Entitys::TranslatorServices() == this)
    Entitys::SetTranslatorServices(nullptr);
  if (SchemeListProvider() == this)
    SetSchemeListProvider(nullptr);
  if (DriversMainServices() == this)
    SetDriversMainServices(nullptr);
}
