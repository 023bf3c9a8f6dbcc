#include "app/Pickglob.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(TPickGlobals::ProductName());
    w.resize(718, 376);
    w.show();
    return app.exec();
}
