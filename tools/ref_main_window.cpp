// The yardstick for the main window's start-up time: the smallest Qt 6
// Widgets program with a main window of the same size and a line of text,
// built with the same compiler and flags. tools/measure_main_window.sh starts
// and times both the same way.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Reference Window");
    w.setCentralWidget(new QLabel("Press \"Go\" to start the machine"));
    w.resize(718, 376);
    w.show();
    return app.exec();
}
