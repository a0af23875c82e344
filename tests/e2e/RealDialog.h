#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// A script for ProgramFixture::ui.dialogs that runs the real dialog as a user
// meets it: exec() with its own event loop, and once the dialog is the
// active modal window, `look` sees it and the key is pressed in it. A dialog
// that does not close on its key (a disabled one, say) fails the test after
// a few seconds and is closed, so that the test goes on.
inline std::function<int(QDialog&)> closedByKey(int key, std::function<void(QDialog&)> look = {})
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
