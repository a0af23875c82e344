#pragma once

// What the print tests share: Qt's print dialog answered as a user answers
// it, the pages of a printed PDF and a stand-in for a state-machine window.

#include "RealDialogs.h"

#include "scheme/ReportPrint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

// Qt's print dialog, shown, answered as a user does on a machine without a
// printer: its file entry in the printer list, the file's name typed, then
// on the options' copies page the pages from-to (0: all) and the copies, and
// its print button; a file that is there is overwritten.
inline void printToPdf(QDialog& dialog, const QString& pdf, int from = 0, int to = 0, int copies = 1)
{
  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_NE(printers, nullptr);
  ASSERT_GT(printers->count(), 0);
  // The file entry is the last of the list.
  mouseClick(printers);
  keyClick(Qt::Key_End);
  keyClick(Qt::Key_Return);
  ASSERT_EQ(printers->currentIndex(), printers->count() - 1);
  auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->isEnabled()) << "the print dialog offers no output file";
  // Pasted, as a long path is: typed, each key would make the field's
  // completion read the folders on the way.
  QGuiApplication::clipboard()->setText(pdf);
  mouseClick(file);
  keyClick(Qt::Key_A, Qt::ControlModifier);
  keyClick(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(static_cast<QLineEdit*>(file)->text(), pdf);
  // The name's completion list may have opened over the dialog.
  if (QApplication::activePopupWidget())
    keyClick(Qt::Key_Escape);
  // Range and copies are on the copies page of the options, which the
  // options button unfolds; a dialog may offer neither.
  QPushButton* options = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->isVisible() && (b->text().contains(QStringLiteral(">>")) || b->text().contains(QStringLiteral("<<"))))
      options = b;
  auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabs"));
  QWidget* copiesTab = dialog.findChild<QWidget*>(QStringLiteral("copiesTab"));
  if (!options || !tabs || !copiesTab || !copiesTab->isEnabled()) {
    EXPECT_TRUE(from == 0 && copies == 1) << "the print dialog offers no range or copies";
  } else {
    if (!tabs->isVisible())
      mouseClick(options);
    // The dialog grows to hold them once the window system has resized it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return tabs->isVisible() && dialog.rect().contains(QRect(tabs->mapTo(&dialog, QPoint()), tabs->size()));
    }));
    const int page = tabs->indexOf(copiesTab);
    mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
    ASSERT_EQ(tabs->currentWidget(), copiesTab);
    if (from == 0) {
      mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("printAll")));
    } else {
      mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("printRange")));
      // The end first: the start may not pass it.
      typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("to")), QString::number(to));
      typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("from")), QString::number(from));
    }
    typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("copies")), QString::number(copies));
  }
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // Over a file that is there, the dialog asks first; the user says yes.
  QTimer overwrite;
  overwrite.setInterval(10);
  QObject::connect(&overwrite, &QTimer::timeout, &overwrite, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible() && QApplication::activeWindow() == box && box->button(QMessageBox::Yes)) {
      overwrite.stop();
      mouseClick(box->button(QMessageBox::Yes));
    }
  });
  if (QFileInfo::exists(pdf))
    overwrite.start();
  mouseClick(buttons->button(QDialogButtonBox::Ok));
}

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
