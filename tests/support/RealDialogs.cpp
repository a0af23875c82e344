#include "RealDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

RealDialogs::RealDialogs() : m_previous(Ui::setResponder(nullptr)) {}

RealDialogs::~RealDialogs()
{
  Ui::setResponder(m_previous);
}

EscapeEveryModal::EscapeEveryModal(std::function<void(QWidget&)> whileUp) : m_whileUp(std::move(whileUp))
{
  // A timer of no interval fires in every pass of whatever event loop runs,
  // the modal windows' own included.
  m_timer.setInterval(0);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    // whileUp may wait in an event loop of its own, where the timer fires
    // again: the window it looks at is not closed under it.
    if (m_busy || !modal || !modal->isVisible())
      return;
    titles << modal->windowTitle();
    m_busy = true;
    if (m_whileUp)
      m_whileUp(*modal);
    m_busy = false;
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  m_timer.start();
}

EscapeEveryModal::~EscapeEveryModal()
{
  m_timer.stop();
}

QStringList doubleClickIntoDialogs(QWidget* widget, QPoint pos)
{
  bool released = false;
  EscapeEveryModal escape([&](QWidget&) {
    if (released)
      return;
    released = true;
    QWidget* top = widget->window();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, pos));
  });
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
  if (!released) {
    // No modal window came: the release reaches the widget.
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
  }
  QApplication::processEvents();
  return escape.titles;
}

std::function<int(QDialog&)> closedByKey(int key, std::function<void(QDialog&)> look)
{
  return [key, look](QDialog& dialog) {
    constexpr int kPollMs = 20;
    constexpr int kGiveUpMs = 5000;
    QPointer<QDialog> guard = &dialog;
    QTimer poll;
    poll.setInterval(kPollMs);
    int waited = 0;
    bool pressed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      waited += kPollMs;
      if (!guard) return;
      if (!pressed && QApplication::activeModalWidget() == guard && guard->isVisible()) {
        pressed = true;
        if (look) look(*guard);
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key(key));
        return;
      }
      if (waited >= kGiveUpMs && guard->isVisible()) {
        ADD_FAILURE() << "the dialog \"" << guard->windowTitle().toStdString() << "\" did not close by its key";
        guard->reject();
      }
    });
    poll.start();
    const int result = dialog.exec();
    poll.stop();
    return result;
  };
}

}  // namespace testsupport
