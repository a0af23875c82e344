#pragma once

// What the print tests share: the pages of a printed PDF and a stand-in for
// a state-machine window.

#include "scheme/ReportPrint.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace testsupport {

// The pages of a PDF file written by Qt's printer.
inline int pdfPages(const QByteArray& pdf)
{
  return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
}

// A state-machine window as the print commands and the preview see one:
// extents of at least extent, the name "станок.fsm" and a drawing of its
// own, a black rectangle ink on white; drawn counts the drawings.
class FsmPrintWindow final : public QWidget, public TStateMachinePrintWindow
{
public:
  FsmPrintWindow(QSize extent, QRect ink) : m_extent(extent), m_ink(ink) {}

  void GetPrintExtents(int& maxX, int& maxY) const override
  {
    maxX = std::max(maxX, m_extent.width());
    maxY = std::max(maxY, m_extent.height());
  }
  QString GetPrintShortName() const override { return QStringLiteral("станок.fsm"); }
  void PrintSchemActionExecute(QImage& canvas) override
  {
    canvas.fill(Qt::white);
    QPainter(&canvas).fillRect(m_ink, Qt::black);
    ++drawn;
  }
  int drawn = 0;

private:
  QSize m_extent;
  QRect m_ink;
};

}  // namespace testsupport
