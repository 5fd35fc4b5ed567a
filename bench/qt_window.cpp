// The floor for start-up with text: a plain Qt window with Ventarion's controls at their
// places, in its fonts and with its texts, and nothing else (no checks of the display or the
// buses, no filter, no fitting), as win32_window.c is for the Win32 window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Twips to pixels at 96 dpi.
int px(int twips)
{
    // The division truncates, but the measures used here are all multiples of 15: 5580 gives 372
    // and 1455 gives 97.
    return twips / 15;
}

// The size is set as a real number because 8.25 and 11.25 points would not survive an integer
// setter. At 96 dpi they come to 11 and 15 pixels.
QFont tahoma(double points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Returns the control with its own type, so a call can be chained to it or the result kept as a
// QLineEdit or QComboBox pointer.
template <typename Control>
Control* place(Control* control, int left, int top, int width, int height, const QFont& font)
{
    control->setGeometry(px(left), px(top), px(width), px(height));
    control->setFont(font);
    return control;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Must come before menuBar() first creates the bar. It keeps the menu inside the window, where
    // it takes up height, rather than in a desktop's global menu.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ventarion Qt"));
    QMenu* datei = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("Beenden"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&?"))->addAction(QStringLiteral("About"));
    auto* client = new QWidget;
    // The window takes ownership of client, and client owns the controls created with it as
    // parent, so nothing here needs deleting.
    window.setCentralWidget(client);
    client->setFixedSize(px(5580), px(4500));

    const QFont text = tahoma(8.25, false);
    const QFont rowLabel = tahoma(9.0, true);
    const QFont box = tahoma(11.25, true);
    auto* heading =
        place(new QLabel(
                  QStringLiteral("Ventarion - CFM zu m³/h und umgekehrt. Jeweils in die linke Box "
                                 "die Werte eintragen. In der rechten Box erfolgt beim klicken auf "
                                 "die Taste \"Berechne\" die Umrechnung."),
                  client),
              240, 240, 5085, 675, text);
    // Without wrapping, the text would run on in one line and be cut off at the label's 339
    // pixels.
    heading->setWordWrap(true);
    const QString labels[] = {QStringLiteral("CFM zu m³/h"), QStringLiteral("m³/h zu CFM")};
    QLineEdit* first = nullptr;
    for (int row = 0; row < 2; ++row) {
        // The rows start at 1440 and 2400 twips, which is 96 and 160 pixels, each label 18 pixels
        // above its boxes.
        const int top = 1440 + row * 960;
        place(new QLabel(labels[row], client), 360, top - 270, 1800, 255, rowLabel);
        QLineEdit* entry =
            place(new QLineEdit(QStringLiteral("0"), client), 360, top, 1455, 390, box);
        if (!first)
            first = entry;
        place(new QLineEdit(QStringLiteral("0"), client), 2040, top, 1455, 390, box)
            ->setEnabled(false);
        place(new QPushButton(QStringLiteral("Berechne"), client), 3720, top, 1335, 495, text);
    }
    place(new QLabel(QStringLiteral("Alle Werte sind gerundet und können daher in einigen Fällen "
                                    "eine um 1-Stelle abweichendes Ergebnis darstellen."),
                     client),
          360, 3000, 4965, 435, text)
        ->setWordWrap(true);
    place(new QLabel(QStringLiteral("Vorgespeicherte Werte"), client), 360, 3600, 1800, 195, text);
    QComboBox* fans = place(new QComboBox(client), 360, 3840, 3135, 315, text);
    // Only an editable combo box has the edit field that setEditText() below writes to.
    fans->setEditable(true);
    for (int fan = 1; fan <= 8; ++fan)
        fans->addItem(QStringLiteral("Lüfter %1").arg(fan));
    // Has to follow the loop: the first item added to an empty box becomes the current one and
    // puts its own text into the field.
    fans->setEditText(QStringLiteral("Lüfter auswählen..."));
    place(new QLabel(QStringLiteral("Alle Leistungsdaten sind Herstellerangaben."), client), 360,
          4200, 3000, 195, text);

    // The size hint covers the menu bar and the fixed client area, so both must be complete by
    // now.
    window.setFixedSize(window.sizeHint());
    window.show();
    first->setFocus();
    // With the "0" selected, the first typed digit replaces it.
    first->selectAll();
    return app.exec();
}
