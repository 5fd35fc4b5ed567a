// The floor for a paste: a plain Qt line edit, focused, in a window of Ventarion's size.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(372, 323);
    QLineEdit box(QStringLiteral("0"), &window);
    box.setGeometry(24, 120, 97, 26);
    window.show();
    box.setFocus();
    return app.exec();
}
