// The yardstick for the main window's start-up time: the smallest Qt 6
// Widgets program with a main window of the same size and a line of text,
// built with the same compiler and flags. tools/measure_main_window.sh starts
// and times both the same way.
//
// With --flash a small "Go" label where the main window has its Go button
// changes colour between red and black every 400 ms, as that button does
// while idle: the yardstick for the idle CPU of a window flashing a caption.
// With --wake a timer wakes the window every 400 ms and changes nothing: the
// least any program pays that shows something new every 400 ms.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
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
        auto *go = new QLabel("Go", &w);
        go->setAlignment(Qt::AlignCenter);
        go->setGeometry(621, 224, 89, 25);
        QObject::connect(&flasher, &QTimer::timeout, go, [go, red = false]() mutable {
            red = !red;
            QPalette p = go->palette();
            p.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
            go->setPalette(p);
        });
        flasher.start(400);
    } else if (argc > 1 && std::strcmp(argv[1], "--wake") == 0) {
        QObject::connect(&flasher, &QTimer::timeout, [] {});
        flasher.start(400);
    }
    w.show();
    return app.exec();
}
