/*
 * Builds the prefix prompt on the one-line form; its destructor clears the global pointer only if
 * that still names this instance.
 */
#include "scheme/AutoNames.h"

TfmAutoNames* fmAutoNames = nullptr;

TfmAutoNames::TfmAutoNames(QWidget* parent)
    : TOneLineForm(QStringLiteral("Автоматическое присвоение имен"), QStringLiteral("Да"), parent)
{
  setObjectName(QStringLiteral("fmAutoNames"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

TfmAutoNames::~TfmAutoNames()
{
  if (fmAutoNames == this)
    fmAutoNames = nullptr;
}
