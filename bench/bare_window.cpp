// The floor for start-up: a bare Qt window of Ventarion's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(VENTARION_WINDOW_WIDTH, VENTARION_WINDOW_HEIGHT);
    window.show();
    return app.exec();
}
