// Program entry point: the application object, then the frame window.
#include <QApplication>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  return 0;
}
