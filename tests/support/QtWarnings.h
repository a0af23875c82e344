#pragma once

#include <QString>

namespace testsupport {

// Qt reports some programming faults only as a warning on stderr: a shortcut
// two actions claim, a connection that failed, a painter used wrongly, a
// recursive repaint. Installed by every test binary's main, this handler
// turns those into a failure of the test that caused them; the rest of Qt's
// output (the offscreen platform's notices among it) passes through.
void installQtWarningCheck();

// True for a message of Qt that shows a fault of our code.
bool isProgrammingFault(const QString& message);

}  // namespace testsupport
