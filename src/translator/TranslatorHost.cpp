/*
 * Keeps the one host pointer that translations share, null until a host is installed, and gives
 * the optional host calls their default behaviour.
 */
#include "translator/TranslatorHost.h"

#include "platform/Shell.h"

namespace {

TTranslatorHost* g_host = nullptr;

}  // namespace

TTranslatorHost* SetTranslatorHost(TTranslatorHost* host)
{
  TTranslatorHost* previous = g_host;
  g_host = host;
  return previous;
}

TTranslatorHost* TranslatorHost()
{
  return g_host;
}

void TTranslatorHost::ShowLog(const QString& path)
{
  Shell::openFileOrSay(path);
}

bool TTranslatorHost::TakeOrderByNames(const QString&)
{
  return false;
}
