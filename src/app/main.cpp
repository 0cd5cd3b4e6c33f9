// Program entry: hands over to the start-up sequence once it exists.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Brixantello"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
