// Program entry point: the application object, then everything else.
#include "app/VelkatorApplication.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
  VelkatorApplication app(argc, argv);
  VelkatorApplication::setOrganizationName(QStringLiteral("Marvesund"));
  VelkatorApplication::setApplicationName(QStringLiteral("Velkator"));
  StartupOptions options;
  options.arguments = VelkatorApplication::arguments();
  return RunProgram(options);
}
