#pragma once

#include <QString>

#include <functional>

class TMainForm;

// The parts of the frame that the translate commands call and that other
// commands of the frame provide. Each hook is set once at start-up by the
// part that supplies it; an empty hook means that part is not in this build:
// the file check passes, nothing is packed or uploaded.
struct TranslateHooks {
  // False after its own message when a file of the project is missing.
  std::function<bool(TMainForm&)> checkProjectFilesExist;
  // Packs the project's sources; the archive's name, or empty.
  std::function<QString(TMainForm&, const QString& base, bool showMessage)> packProjectSources;
  // Writes the packed data file: the data file with the sources archive
  // that the packing has just made behind it.
  std::function<void(TMainForm&, const QString& archive)> appendSourcesArchive;
  // Uploads the data file to the CNC of the selected FTP configuration.
  std::function<void(TMainForm&)> uploadDataFile;
};

TranslateHooks& translateHooks();

// The file check, the sources packing and the packed data file of the
// archive commands; installed with the frame's services, removed with them.
void InstallArchiveHooks();
void UninstallArchiveHooks();

// The frame as the host of the translations (progress forms, version,
// upload, status bar), and the readers of the driver-pin records. Installed
// right after the frame is created, removed before it goes.
void InstallTranslateServices(TMainForm& main);
void UninstallTranslateServices();
