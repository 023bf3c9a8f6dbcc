// The yardstick for the main window's start-up time: the smallest Qt 6
// Widgets program with a main window of the same size and a line of text,
// built with the same compiler and flags. tools/measure_main_window.sh starts
// and times both the same way.
//
// With --flash the line's colour changes between red and black every 400 ms,
// as the main window's Go button does while idle: the yardstick for the idle
// CPU of a window that flashes a caption.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Reference Window");
    auto *label = new QLabel("Press \"Go\" to start the machine");
    w.setCentralWidget(label);
    w.resize(718, 376);
    QTimer flasher;
    if (argc > 1 && std::strcmp(argv[1], "--flash") == 0) {
        QObject::connect(&flasher, &QTimer::timeout, label, [label, red = false]() mutable {
            red = !red;
            label->setStyleSheet(red ? "color: red" : "color: black");
        });
        flasher.start(400);
    }
    w.show();
    return app.exec();
}
