// Program entry point: the application object, then everything else.
#include "app/Application.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
  TApplication app(argc, argv);
  TApplication::setOrganizationName(QStringLiteral("Marvesund"));
  TApplication::setApplicationName(QStringLiteral("Velkator"));
  StartupOptions options;
  options.arguments = TApplication::arguments();
  return RunProgram(options);
}
