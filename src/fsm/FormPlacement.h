#pragma once

#include <QWidget>

// The placement of a long-lived form, kept in the registry under the form's
// name between runs.
namespace FormPlacement {

void Restore(QWidget& form);
void Store(const QWidget& form);

}  // namespace FormPlacement
