#include <QApplication>

#include "poker.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zintra");
    CreateWindows();
    Form1->show();
    return app.exec();
}
