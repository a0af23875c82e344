#pragma once

// Registers the five editor cursors "CR_ZOOMIN", "CR_ZOOMOUT", "CR_SELECT",
// "CR_MOVE" and "CR_INSERT" of the program's resources as the screen cursors
// 1 to 5, which the editor windows select by number.
void RegisterEditorCursors();
