#include "app/MainServices.h"

#include "app/Main.h"
#include "app/Project.h"
#include "platform/Ui.h"
#include "scheme/ChildWin.h"
#include "scheme/ReportPrint.h"
#include "translator/LogFile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

MainServices::MainServices(TMainForm& main) : m_main(&main) {}

MainServices::~MainServices() = default;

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

void MainServices::PressModeButton(int mode)
{
  if (m_main)
    m_main->PressModeButton(mode);
}

void MainServices::AllZoomUpdate()
{
  if (m_main)
    m_main->AllZoomUpdate();
}

void MainServices::SetClipboardFull(bool full)
{
  if (m_main)
    m_main->SetClipboardFull(full, TMainForm::ClipboardKind::Scheme);
}

bool MainServices::IsPasteEnabled() const
{
  return m_main && m_main->ClipboardFull && m_main->ClipboardContents() == TMainForm::ClipboardKind::Scheme;
}

void MainServices::TakeEditStates(bool, bool, bool, bool)
{
  // The frame reads the active window's own actions when it updates.
  if (m_main)
    m_main->UpdateActions();
}

bool MainServices::SaveDocument(TMDIChild& window)
{
  return m_main && m_main->SaveChild(window, false);
}

QString MainServices::ChooseFsmFile(const QString& name)
{
  const QString chosen = Ui::openFileName(m_main, QStringLiteral("Открытие схемы"), name,
                                          QStringLiteral("Файлы машины состояний (*.fsm)|*.fsm"));
  return chosen.isEmpty() ? name : chosen;
}

bool MainServices::IsSchemeWorkChecked() const
{
  return m_main && m_main->DebuCheck && m_main->DebuCheck->isChecked();
}

QString MainServices::ProjectDir() const
{
  return m_main && m_main->Project ? m_main->Project->GetProjectDir() : QString();
}

QString MainServices::ErrorFilePath() const
{
  return m_main && m_main->Project ? m_main->Project->GetErrorFilePath() : QString();
}

TMDIChild* MainServices::ActiveChild() const
{
  return m_main ? m_main->ActiveChild() : nullptr;
}

QList<TMDIChild*> MainServices::Children() const
{
  return m_main ? m_main->Children() : QList<TMDIChild*>();
}

void MainServices::FocusActiveChild()
{
  if (TMDIChild* child = ActiveChild())
    child->setFocus();
}

bool MainServices::TranslateSchemeForDebug(const QString& dir, const QString& log, TScheme& scheme)
{
  return m_main && m_main->LogFile && m_main->LogFile->TranslateScheme(dir, log, &scheme);
}

QPrinter* MainServices::Printer()
{
  if (!m_printer)
    m_printer = ReportPrint::MakePrinter();
  return m_printer.get();
}

bool MainServices::ExecPrintDialog()
{
  QPrintDialog dialog(Printer(), m_main);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  return Ui::execDialog(dialog) == QDialog::Accepted;
}

void MainServices::Install()
{
  SetEditorHost(this);
  Entitys::SetTranslatorServices(this);
  SetSchemeListProvider(this);
  SetDriversMainServices(this);
}

void MainServices::Uninstall()
{
  if (EditorHost() == this)
    SetEditorHost(nullptr);
  if (Entitys::TranslatorServices() == this)
    Entitys::SetTranslatorServices(nullptr);
  if (SchemeListProvider() == this)
    SetSchemeListProvider(nullptr);
  if (DriversMainServices() == this)
    SetDriversMainServices(nullptr);
}
