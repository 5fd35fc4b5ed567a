// The program as the user starts it: through its own start, with Qt's command-line options on
// its command line, in the user's regional settings. The tests run inside the program's event
// loop once its window is up.
#include "shell/program.h"
#include "tests/support/regional_settings.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/message_box.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <vector>

namespace {

struct Shown {
    int count = 0;
    QString title;
    QString text;
};

using testsupport::Paste;

// Pastes that every format reads alike: negative numbers with either minus, and a number
// copied with its line break, or from a web page or a right-to-left text with the invisible
// marks and the no-break space that come along.
const Paste kEveryFormat[] = {
    {"-5", "-5", "-8"},
    {"\u22125", "-5", "-8"},
    {"12\n", "12", "20"},
    {"\r\n12\r\n", "12", "20"},
    {"\u200f12", "12", "20"},
    {"\u200e12\ufeff", "12", "20"},
    {"\u200b12\u00a0", "12", "20"},
};

} // namespace

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void qtOptionsChangeNothing();
    void typedDecimalConvertsInTheUserFormat();
    void resultsAreWrittenWithTheTypedSeparator();
    void pastedNumberConverts_data();
    void pastedNumberConverts();
    void pastedDecimalFromElsewhereIsNoNumber_data();
    void pastedDecimalFromElsewhereIsNoNumber();
    void presetsGiveTheMakersValues();
    void warningExampleCanBeTyped();

private:
    template <typename T> T* find(const char* name)
    {
        return testsupport::control<T>(window, name);
    }
    QStringList boxTexts() { return testsupport::boxTexts(window); }
    void retype(QLineEdit* entry, const QString& text);
    void paste(QLineEdit* entry, const QString& text);

    QWidget* window = nullptr;
    const testsupport::RegionalSettings* settings = nullptr;
    QString decimal;
    Shown message;
};

void StartTest::initTestCase()
{
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        if (topLevel->objectName() == QStringLiteral("frmMain"))
            window = topLevel;
    QVERIFY2(window, "the program's window is not up");
    QVERIFY(QTest::qWaitForWindowActive(window));

    // The settings are real ones, as the C library reads them too.
    const QByteArray name = qgetenv("LC_ALL");
    if (qEnvironmentVariableIsSet("LOCPATH"))
        QVERIFY2(
            name == std::setlocale(LC_NUMERIC, nullptr),
            qPrintable(
                QStringLiteral("the C library does not know %1").arg(QString::fromLatin1(name))));
    settings = testsupport::regionalSettingsNamed(name.constData());
    QVERIFY2(
        settings,
        qPrintable(
            QStringLiteral("no expectations for the settings %1").arg(QString::fromLatin1(name))));
    decimal = QString::fromUtf8(settings->decimal);

    toolkit::qt::watchMessageBoxes([this](QMessageBox& box) {
        ++message.count;
        message.title = box.windowTitle();
        message.text = box.text();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
}

void StartTest::init()
{
    message = {};
}

// Selects the box's text with the keyboard and types over it, key by key.
void StartTest::retype(QLineEdit* entry, const QString& text)
{
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_Home, Qt::ShiftModifier);
    testsupport::typeText(entry, text);
}

// Puts the text on the clipboard and pastes it over the box's text with Shift+Insert.
void StartTest::paste(QLineEdit* entry, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
}

void StartTest::qtOptionsChangeNothing()
{
    QCOMPARE(window->windowTitle(), QStringLiteral(VENTARION_CAPTION));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(find<QLineEdit>("txtCFM")->geometry().topLeft(), QPoint(24, 96));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const QRect screen = window->screen()->availableGeometry();
    const QPoint offCentre = window->frameGeometry().center() - screen.center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("the window is %1, %2 px off the centre")
                            .arg(offCentre.x())
                            .arg(offCentre.y())));

    // Qt's environment stays what the platform decides.
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(window->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
}

void StartTest::typedDecimalConvertsInTheUserFormat()
{
    const QString typed = QStringLiteral("2") + decimal + QStringLiteral("5");
    retype(find<QLineEdit>("txtCFM"), typed);
    QCOMPARE(find<QLineEdit>("txtCFM")->text(), typed);
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(find<QLineEdit>("txtCFM")->text(), QStringLiteral("2"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("3"));
    QCOMPARE(message.count, 0);
}

void StartTest::resultsAreWrittenWithTheTypedSeparator()
{
    retype(find<QLineEdit>("txtCFM"), QStringLiteral("12345678"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(boxTexts().mid(0, 2),
             QStringList({QStringLiteral("1") + decimal + QStringLiteral("234568E+07"),
                          QStringLiteral("2") + decimal + QStringLiteral("096296E+07")}));
    QCOMPARE(message.count, 0);
}

void StartTest::pastedNumberConverts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("result");
    const auto addRow = [](const Paste& paste) {
        QTest::newRow(QString::fromUtf8(paste.text).toUtf8().toPercentEncoding().constData())
            << QString::fromUtf8(paste.text) << QString::fromUtf8(paste.entry)
            << QString::fromUtf8(paste.result);
    };
    for (const Paste& paste : kEveryFormat)
        addRow(paste);
    for (const Paste& paste :
         testsupport::regionalSettingsNamed(qgetenv("LC_ALL").constData())->grouped)
        addRow(paste);
}

void StartTest::pastedNumberConverts()
{
    QFETCH(QString, pasted);
    QFETCH(QString, entry);
    QFETCH(QString, result);
    paste(find<QLineEdit>("txtCFM"), pasted);
    QCOMPARE(find<QLineEdit>("txtCFM")->text(), pasted);
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QVERIFY2(message.count == 0, qPrintable(message.text));
    QCOMPARE(boxTexts().mid(0, 2), QStringList({entry, result}));
}

void StartTest::pastedDecimalFromElsewhereIsNoNumber_data()
{
    QTest::addColumn<QString>("pasted");
    for (const char* pasted :
         testsupport::regionalSettingsNamed(qgetenv("LC_ALL").constData())->refused)
        QTest::newRow(pasted) << QString::fromUtf8(pasted);
}

void StartTest::pastedDecimalFromElsewhereIsNoNumber()
{
    QFETCH(QString, pasted);
    auto* result = find<QLineEdit>("txtCFM2");
    result->setText(QStringLiteral("0"));
    paste(find<QLineEdit>("txtCFM"), pasted);
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(message.count == 1,
                              qPrintable(QStringLiteral("expected \"keine Zahl\" within 5 s; the "
                                                        "result box shows %1")
                                             .arg(result->text())),
                              5000);
    QVERIFY2(message.text.contains(QStringLiteral("keine Zahl")), qPrintable(message.text));
    QCOMPARE(find<QLineEdit>("txtCFM")->text(), pasted);
    QCOMPARE(result->text(), QStringLiteral("0"));
}

void StartTest::presetsGiveTheMakersValues()
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    for (const auto& pick : testsupport::kFanPicks) {
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QString::fromUtf8(pick.listText));
        QCOMPARE(boxTexts(), testsupport::boxTexts(pick));
    }
    QCOMPARE(message.count, 0);
}

void StartTest::warningExampleCanBeTyped()
{
    auto* entry = find<QLineEdit>("txtKubik");
    retype(entry, decimal);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(message.count == 1,
                              "expected a message box titled \"Ventarion\" within 5 s", 5000);
    QCOMPARE(message.title, QStringLiteral("Ventarion"));
    const QString example = QStringLiteral("32") + decimal + QStringLiteral("4");
    QVERIFY2(message.text.contains(QStringLiteral("120 oder ") + example + QLatin1Char('.')),
             qPrintable(message.text));

    retype(entry, example);
    QCOMPARE(entry->text(), example);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("32"));
    QCOMPARE(find<QLineEdit>("txtKubik2")->text(), QStringLiteral("19"));
}

namespace {

// The test program's own command line, for QtTest's options (-o log.txt,txt); the program
// under test gets Qt's options instead.
int testArgc = 0;
char** testArgv = nullptr;

// Runs once the program's event loop runs, and ends the program with the tests' outcome.
void runTestsInTheProgram()
{
    QTimer::singleShot(0, qApp, [] {
        StartTest test;
        const int failures = QTest::qExec(&test, testArgc, testArgv);
        QCoreApplication::exit(failures == 0 ? 0 : 1);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(runTestsInTheProgram)

int main(int argc, char* argv[])
{
    if (argc < 1)
        return 2;
    testArgc = argc;
    testArgv = argv;
    // Options that Qt would take from the program's command line.
    char title[] = "-qwindowtitle";
    char fremd[] = "Fremd";
    char reverse[] = "-reverse";
    char geometry[] = "-qwindowgeometry";
    char corner[] = "900x700+0+0";
    char platform[] = "-platform";
    char minimal[] = "minimal";
    char* arguments[] = {argv[0], title,    fremd,   reverse, geometry,
                         corner,  platform, minimal, nullptr};
    const int status = shell::runProgram(8, arguments);
    std::printf("the program ended with status %d\n", status);
    return status;
}

#include "start_test.moc"
