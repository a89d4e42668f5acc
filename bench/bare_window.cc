// The comparison program of bench_gui_start: a bare Qt 6 window, the least a
// Qt Widgets program does before its first window is on screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(400, 200);
  window.show();
  return QApplication::exec();
}
