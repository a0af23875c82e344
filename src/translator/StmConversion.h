#pragma once

class TTranslatorProject;

// The conversion of the project's data file for the PLC family ("qvca.bin"
// beside it) through the "StmTranslate" module. Its lines follow those of
// the last translation in the project's compile log; it shows its outcome in
// the status bar and a dialog and never changes the translator's error
// count. True when the module converted the file.
bool ConvertDataForStm(TTranslatorProject* project);
