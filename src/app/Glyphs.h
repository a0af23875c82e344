#pragma once

#include <QIcon>

// The pictures of the frame's toolbar buttons, drawn in code at 24 × 24
// pixels so that they stay sharp and need no image files.
enum class Glyph {
  NewFile, OpenFile, AddToProject, Save, SaveProject, Preview, Cut, Copy, Paste, Undo,
  Cascade, TileHorizontal, TileVertical, Signals, DebugGraph, DebugCheck, Redraw, Zoom,
  Find, TranslateDebug, ListElements, ListLinks, Pack, Translate,
  Select, Element, DriverPin, Link, Connector, Symbol, Fsm, Blank,
};

QIcon glyphIcon(Glyph glyph);
