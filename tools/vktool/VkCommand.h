#pragma once

#include <QStringList>

class QVAC;

// One sub-command of vktool. A Cmd*.cpp file defines a static VkCommand, which
// registers itself before main runs.
struct VkCommand {
  using Runner = int (*)(const QStringList& args);  // args exclude the command name
  VkCommand(const char* name, const char* usage, Runner run);

  const char* name;
  const char* usage;
  Runner run;
};

// Exit codes of every sub-command.
enum VkExit { VkOk = 0, VkRefused = 1, VkUsage = 2 };

// Loads a debug data file: on a refusal it writes the load result, the file
// as given and the reason to stderr, and returns false.
bool vkLoadDataFile(QVAC& qvac, const QString& file);
