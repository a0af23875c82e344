#pragma once

class QWidget;

// Shows one widget in place of another that hides (a run button and its
// stop button). Where the keyboard focus of their window was on the one that
// goes, the one that comes takes it, as if the user had pressed there: left
// to Qt, the focus would pass on to the next widget of the Tab chain, whose
// button the next Enter or Space would press instead.
void showInPlaceOf(QWidget& shown, QWidget& gone);
