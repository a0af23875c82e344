/*
 * Adds a second label to the common gauge form and clears it together with the base class's own
 * labels.
 */
#include "app/ProgressCheck.h"

#include <QLabel>
#include <QVBoxLayout>

TProgressCheck* ProgressCheck = nullptr;

TProgressCheck::TProgressCheck(QWidget* parent)
    : GaugeForm(parent, QStringLiteral("ProgressCheck"), QStringLiteral("Проверка схем перед трансляцией"))
{
  m_centreOnParent = false;
  JvLabel1 = new QLabel(this);
  JvLabel1->setObjectName(QStringLiteral("JvLabel1"));
  JvLabel1->setAutoFillBackground(false);
  JvLabel1->setAttribute(Qt::WA_TranslucentBackground);
  // The cast relies on GaugeForm having installed a QVBoxLayout; index 1 puts the label second
  // from the top.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, JvLabel1);
}

void TProgressCheck::ResetLabels()
{
  GaugeForm::ResetLabels();
  JvLabel1->clear();
}

TProgressCheck::~TProgressCheck()
{
  if (ProgressCheck == this)
    ProgressCheck = nullptr;
}
