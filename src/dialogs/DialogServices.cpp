/*
 * Keeps four global pointers through which the dialogs reach the main window's services. Each
 * setter swaps in the given pointer and returns the one it displaced, so a caller can put that one
 * back later. The getters return null until something is installed, so callers must test the
 * result.
 */
#include "dialogs/DialogServices.h"

#include <utility>

namespace {
TDialogServices* g_services = nullptr;
TSchemeListProvider* g_lists = nullptr;
TSignalDirectionPrompt* g_prompt = nullptr;
TCaseWindowOpener* g_caseOpener = nullptr;
}  // namespace

TDialogServices* SetDialogServices(TDialogServices* services)
{
  return std::exchange(g_services, services);
}

TDialogServices* DialogServices()
{
  return g_services;
}

TSchemeListProvider* SetSchemeListProvider(TSchemeListProvider* provider)
{
  return std::exchange(g_lists, provider);
}

TSchemeListProvider* SchemeListProvider()
{
  return g_lists;
}

TSignalDirectionPrompt* SetSignalDirectionPrompt(TSignalDirectionPrompt* prompt)
{
  return std::exchange(g_prompt, prompt);
}

TSignalDirectionPrompt* SignalDirectionPrompt()
{
  return g_prompt;
}

TCaseWindowOpener* SetCaseWindowOpener(TCaseWindowOpener* opener)
{
  return std::exchange(g_caseOpener, opener);
}

TCaseWindowOpener* CaseWindowOpener()
{
  return g_caseOpener;
}
