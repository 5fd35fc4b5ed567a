// The program as the user starts it: through its own start, with Qt's command-line options on
// its command line, in the user's regional settings. The tests run inside the program's event
// loop once its window is up.
#include "shell/program.h"
#include "tests/shell/qt/qt_window_driver.h"
#include "tests/support/regional_settings.h"
#include "tests/support/window_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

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

// The program's window, as its own start opened it, driven in the settings of LC_ALL.
class Start : public testing::Test {
protected:
    void SetUp() override
    {
        for (QWidget* topLevel : QApplication::topLevelWidgets())
            if (topLevel->objectName() == QStringLiteral("frmMain"))
                window = qobject_cast<QMainWindow*>(topLevel);
        ASSERT_TRUE(window) << "the program's window is not up";
        driver.emplace(window);
        // A window manager activates the window again once a message box is gone; the
        // platforms here have none.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "the window did not become active";

        // The settings are real ones, as the C library reads them too.
        const std::string name = qgetenv("LC_ALL").toStdString();
        if (qEnvironmentVariableIsSet("LOCPATH")) {
            ASSERT_EQ(name, std::setlocale(LC_NUMERIC, nullptr))
                << "the C library does not know " << name;
        }
        settings = testsupport::regionalSettingsNamed(name.c_str());
        ASSERT_TRUE(settings) << "no expectations for the settings " << name;
        decimal = QString::fromUtf8(settings->decimal);
    }

    template <typename T> T* find(const char* name)
    {
        return testsupport::control<T>(window, name);
    }
    QStringList boxTexts() { return testsupport::boxTexts(window); }

    // Selects the box's text with the keyboard and types over it, key by key.
    void retype(QLineEdit* entry, const QString& text)
    {
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_End);
        QTest::keyClick(entry, Qt::Key_Home, Qt::ShiftModifier);
        testsupport::typeText(entry, text);
    }

    // Puts the text on the clipboard and pastes it over the box's text with Shift+Insert.
    void paste(QLineEdit* entry, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        entry->setFocus();
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    }

    // Whether the last action showed a message box titled "Ventarion" whose prompt holds the
    // text; says what came up instead.
    testing::AssertionResult warned(const QString& holding)
    {
        const std::optional<testsupport::MessageSeen> shown = driver->answerMessage();
        if (!shown)
            return testing::AssertionFailure()
                   << "expected a message box saying \"" << holding.toStdString()
                   << "\" within 5 s; the result box shows "
                   << find<QLineEdit>("txtCFM2")->text().toStdString();
        if (shown->title != "Ventarion" || !QString::fromStdString(shown->prompt).contains(holding))
            return testing::AssertionFailure()
                   << "expected \"Ventarion\" saying \"" << holding.toStdString() << "\", saw \""
                   << shown->title << "\" saying \"" << shown->prompt << '"';
        return testing::AssertionSuccess();
    }

    std::optional<testsupport::QtWindowDriver> driver;
    QMainWindow* window = nullptr;
    const testsupport::RegionalSettings* settings = nullptr;
    QString decimal;
};

TEST_F(Start, QtOptionsChangeNothing)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral(VENTARION_CAPTION));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(find<QLineEdit>("txtCFM")->geometry().topLeft(), QPoint(24, 96));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QRect screen = window->screen()->availableGeometry();
    const QPoint offCentre = window->frameGeometry().center() - screen.center();
    EXPECT_LE(offCentre.manhattanLength(), 2)
        << "the window is " << testing::PrintToString(offCentre) << " px off the centre";

    // Qt's environment stays what the platform decides.
    EXPECT_EQ(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(window->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
}

TEST_F(Start, TypedDecimalConvertsInTheUserFormat)
{
    const QString typed = QStringLiteral("2") + decimal + QStringLiteral("5");
    retype(find<QLineEdit>("txtCFM"), typed);
    EXPECT_EQ(find<QLineEdit>("txtCFM")->text(), typed);
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("txtCFM")->text(), QStringLiteral("2"));
    EXPECT_EQ(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("3"));
    EXPECT_FALSE(driver->messageWaiting()) << "a message box came up";
}

TEST_F(Start, ResultsAreWrittenWithTheTypedSeparator)
{
    retype(find<QLineEdit>("txtCFM"), QStringLiteral("12345678"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().mid(0, 2),
              QStringList({QStringLiteral("1") + decimal + QStringLiteral("234568E+07"),
                           QStringLiteral("2") + decimal + QStringLiteral("096296E+07")}));
    EXPECT_FALSE(driver->messageWaiting()) << "a message box came up";
}

TEST_F(Start, PastedNumberConverts)
{
    std::vector<Paste> pastes(std::begin(kEveryFormat), std::end(kEveryFormat));
    pastes.insert(pastes.end(), settings->grouped.begin(), settings->grouped.end());
    for (const Paste& pasted : pastes) {
        const QString text = QString::fromUtf8(pasted.text);
        SCOPED_TRACE(text.toUtf8().toPercentEncoding().toStdString());
        paste(find<QLineEdit>("txtCFM"), text);
        EXPECT_EQ(find<QLineEdit>("txtCFM")->text(), text);
        QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
        if (driver->messageWaiting()) {
            ADD_FAILURE() << "a message box came up: " << driver->answerMessage()->prompt;
        }
        EXPECT_EQ(boxTexts().mid(0, 2),
                  QStringList({QString::fromUtf8(pasted.entry), QString::fromUtf8(pasted.result)}));
    }
}

TEST_F(Start, PastedDecimalFromElsewhereIsNoNumber)
{
    for (const char* refused : settings->refused) {
        SCOPED_TRACE(refused);
        const QString pasted = QString::fromUtf8(refused);
        auto* result = find<QLineEdit>("txtCFM2");
        result->setText(QStringLiteral("0"));
        paste(find<QLineEdit>("txtCFM"), pasted);
        QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
        EXPECT_TRUE(warned(QStringLiteral("keine Zahl")));
        EXPECT_EQ(find<QLineEdit>("txtCFM")->text(), pasted);
        EXPECT_EQ(result->text(), QStringLiteral("0"));
    }
}

TEST_F(Start, PresetsGiveTheMakersValues)
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    for (const auto& pick : testsupport::kFanPicks) {
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentText(), QString::fromUtf8(pick.listText));
        EXPECT_EQ(boxTexts(), testsupport::boxTexts(pick));
    }
    EXPECT_FALSE(driver->messageWaiting()) << "a message box came up";
}

TEST_F(Start, WarningExampleCanBeTyped)
{
    auto* entry = find<QLineEdit>("txtKubik");
    retype(entry, decimal);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    const QString example = QStringLiteral("32") + decimal + QStringLiteral("4");
    ASSERT_TRUE(warned(QStringLiteral("120 oder ") + example + QLatin1Char('.')));

    retype(entry, example);
    EXPECT_EQ(entry->text(), example);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    EXPECT_EQ(entry->text(), QStringLiteral("32"));
    EXPECT_EQ(find<QLineEdit>("txtKubik2")->text(), QStringLiteral("19"));
}

// Runs once the program's event loop runs, and ends the program with the tests' outcome.
void runTestsInTheProgram()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(RUN_ALL_TESTS() == 0 ? 0 : 1); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(runTestsInTheProgram)

// GoogleTest takes its options from the test program's command line; the program under test
// gets Qt's options instead.
int main(int argc, char* argv[])
{
    if (argc < 1)
        return 2;
    testing::InitGoogleTest(&argc, argv);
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
