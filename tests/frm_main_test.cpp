/*
 * Drives the program's main window with simulated keys, clicks, wheel turns and input method text,
 * then checks what its boxes, list, menus and accessibility data show. Qt Test runs init() before
 * and cleanup() after each test and each data row, so every one starts on a newly opened form and
 * an empty message box record. A watcher installed once in initTestCase() copies what a message
 * box shows into that record and answers the box, so the action that raised it can go on without a
 * user. The four text boxes are mostly compared as one list, in the order txtCFM, txtCFM2,
 * txtKubik, txtKubik2. A method ending in _data supplies the rows for the test of the same name,
 * and a failed check leaves the method it stands in.
 */
#include "conversion/number_text.h"
#include "shell/frm_main.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <iterator>
#include <memory>

using testsupport::boxTexts;

namespace {

// What a message box showed, as the test's watcher found it.
struct MessageBoxSeen {
    // Boxes seen since init() last emptied the record. VERIFY_MESSAGE_BOX waits for this to leave
    // 0 before it looks at the title.
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The number of buttons on the box, not which ones they are.
    int buttons = 0;
    // Stays NoRole, with spoken empty, when Qt has no accessible interface for the box.
    QAccessible::Role role = QAccessible::NoRole;
    QString spoken; // what a screen reader reads with the dialog
};

} // namespace

// The private slots are the tests, and Qt Test calls them in the order declared here. A new test
// has to be declared among them to run, and its _data slot must carry the same name plus that
// suffix.
class FrmMainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithZerosAndFocusInCfm();
    void namesTheProgram();
    void isFixedWithCloseBoxOnly();
    void opensCentredOnTheScreen();
    void placesControlsInTwips_data();
    void placesControlsInTwips();
    void showsEveryTextWhole();
    void drawsEveryBoxTextWhole_data();
    void drawsEveryBoxTextWhole();
    void usesTahoma();
    void hasNoDefaultButton();
    void typingStopsAtNineButProgramTextsStayWhole();
    void writtenBoxesShowTheirBeginning();
    void badEntryIsReportedAndTheProgramGoesOn_data();
    void badEntryIsReportedAndTheProgramGoesOn();

    void keypadDecimalKeyTypesTheUserSeparator_data();
    void keypadDecimalKeyTypesTheUserSeparator();
    void keyThatTypesNothingChangesNothing_data();
    void keyThatTypesNothingChangesNothing();
    void editingKeysKeepWorking();
    void clipboardShortcutsAreDiscarded();
    void inputMethodTextIsFiltered();
    void contextMenuIsGermanAndItsPasteUnfiltered();
    void contextMenuShowsOnlyShortcutsThatWork();

    void listHoldsTheEightFans();
    void arrowKeysPickFans();
    void wheelPicksOnlyInTheFocusedList();
    void typingAListTextConvertsNothing();

    void accessKeyOpensDatei();
    void menusLeaveTheBoxesAsTheyWere();
    void beendenEndsTheProgram();
    void closeBoxEndsTheProgram();

    void screenReaderTellsControlsApart();
    void screenReaderReadsResults();
    void spaceAndEnterPressTheFocusedButton_data();
    void spaceAndEnterPressTheFocusedButton();

private:
    // Looks a control up in the window open at the moment. A pointer got from here ends with its
    // form, so a test that calls open() has to look its controls up again afterwards.
    template <typename T> T* find(const char* name)
    {
        return testsupport::control<T>(window, name);
    }
    // Opens a new frmMain in the format, in place of the one before.
    void open(conversion::NumberFormat format);

    // Records each message box and answers it with OK, as a user would.
    void answerMessageBox(QMessageBox& box);

    // Owns the window and through it all controls. open() replaces it and cleanup() drops it.
    std::unique_ptr<shell::frmMain> form;
    // Not owned: it points into form, so it has to be set again whenever form is replaced, and
    // cleared when form goes.
    QMainWindow* window = nullptr; // the form's
    // Written by answerMessageBox() and emptied in init() alone. A test that expects a second box
    // has to empty it in between, or VERIFY_MESSAGE_BOX is satisfied at once by the first.
    MessageBoxSeen message;
};

// Fails the test unless the last action showed a message box with this title.
#define VERIFY_MESSAGE_BOX(expectedTitle)                                                          \
    do {                                                                                           \
        QTRY_VERIFY2_WITH_TIMEOUT(                                                                 \
            message.count > 0, "expected a message box titled \"" expectedTitle "\" within 5 s",   \
            5000);                                                                                 \
        QCOMPARE(message.title, QStringLiteral(expectedTitle));                                    \
    } while (false)

namespace {

// One notch of the mouse wheel over a widget, delivered as the platform delivers it.
void turnWheel(QWidget* widget, int notches)
{
    // The wheel event carries the same spot twice, in widget and in screen coordinates.
    const QPointF local = QRectF(widget->rect()).center();
    // Qt counts 120 units of angle to a wheel notch, and a negative value turns the wheel towards
    // the user. So notches = 1 gives -120, which moves a list one entry down.
    QWheelEvent wheel(local, widget->mapToGlobal(local), {}, {0, notches * -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system. Qt hands out focus by wheel just for such
    // events, so without the mark the test of the unfocused list could not notice a list that
    // takes the focus when the wheel turns over it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

// Runs from the watcher while the box is open. It copies what the tests ask for first and closes
// the box last, because the box may be gone after the click.
void FrmMainTest::answerMessageBox(QMessageBox& shown)
{
    ++message.count;
    message.title = shown.windowTitle();
    message.text = shown.text();
    message.icon = shown.icon();
    message.buttons = static_cast<int>(shown.buttons().size());
    // The query gives null for an object without accessibility support, so the role and the
    // description are read just when there is an interface.
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown)) {
        message.role = accessible->role();
        message.spoken = accessible->text(QAccessible::Description);
    }
    // button() gives null when the box has no OK button. Such a box is rejected instead, since one
    // left open would hold up the test.
    QAbstractButton* ok = shown.button(QMessageBox::Ok);
    if (ok)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        shown.reject();
}

// Runs once, before the first init(). The fonts have to be set up here because init() already
// opens a form that uses them.
void FrmMainTest::initTestCase()
{
    toolkit::qt::watchMessageBoxes([this](QMessageBox& shown) { answerMessageBox(shown); });
    // Without Wine's fonts, as on a system without Tahoma: the substitute must fit.
    const bool withoutTahoma = qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA");
    // A folder that does not exist leaves Qt without the font files, so the layout tests run with
    // whatever font takes Tahoma's place. The same environment variable makes usesTahoma() skip
    // itself.
    toolkit::qt::setUpApplication(*qApp, withoutTahoma ? QStringLiteral("/nonexistent")
                                                       : toolkit::qt::wineFontFolder());
}

// Shows a new form and waits until it is the active window, because focus checks and key input
// depend on that. The QVERIFY leaves just this method: the failure is recorded, but a test that
// called open() itself runs on.
void FrmMainTest::open(conversion::NumberFormat format)
{
    // The old form goes before the new one is built. Assigning alone would build the new one
    // first, and two main windows would exist for a moment.
    form.reset();
    form = std::make_unique<shell::frmMain>(std::move(format));
    // Taken anew with each form, since the old address went with the old window.
    window = &form->window().native().window();
    form->window().show();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The German format means a decimal comma, which is why the texts expected in the tests read like
// 1,5. A test that needs another format calls open() again.
void FrmMainTest::init()
{
    message = {};
    open(conversion::germanFormat());
}

// The form is destroyed here and not left to the next init(), so no window outlives its test, even
// after a failed check.
void FrmMainTest::cleanup()
{
    form.reset();
    window = nullptr;
}

// Looks at the form just as init() opened it. Nothing may be typed or clicked before these checks.
void FrmMainTest::startsWithZerosAndFocusInCfm()
{
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        QCOMPARE(find<QLineEdit>(name)->text(), QStringLiteral("0"));
    QCOMPARE(find<QComboBox>("cmbLüfter")->currentText(), QStringLiteral("Lüfter auswählen..."));
    // QApplication::focusWidget() is null while no window of the program is active, so this relies
    // on the wait in open().
    QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("txtCFM"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ventarion 1.2a - Brisholm Software"));
    QCOMPARE(window->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    QVERIFY(!find<QLineEdit>("txtCFM2")->isEnabled());
    QVERIFY(!find<QLineEdit>("txtKubik2")->isEnabled());
    // Tab passes the labels by.
    for (auto* label : window->findChildren<QLabel*>())
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void FrmMainTest::namesTheProgram()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Ventarion"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Brisholm Software"));
    // The version is written in two ways: 1.02.0001 here and 1.2a in the window title. A new
    // version has to be changed in both checks.
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.02.0001"));

    // The menu bar is the window's own, never a desktop-wide one.
    QVERIFY(!window->menuBar()->isNativeMenuBar());
    const auto menus = window->menuBar()->actions();
    // Checked before the entries are used, because the indexing below needs both menus to be
    // there.
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Datei"));
    QCOMPARE(menus[0]->menu()->actions().value(0)->text(), QStringLiteral("Beenden"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&?"));
    QCOMPARE(menus[1]->menu()->actions().value(0)->text(), QStringLiteral("About"));
}

// The close box must be there and the other two must not, and the size must be pinned as well,
// since the window flags alone do not stop a user from dragging the border.
void FrmMainTest::isFixedWithCloseBoxOnly()
{
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes leave nothing to drag.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    // The client area below the menu bar is 5580 x 4500 twips.
    QCOMPARE(window->centralWidget()->size(), QSize(372, 300));
    // The menu bar comes on top of the 300 pixels and takes nothing from them. Its height depends
    // on font and style, so it is asked for here and not written as a number.
    QCOMPARE(window->size().height(), 300 + window->menuBar()->height());
}

void FrmMainTest::opensCentredOnTheScreen()
{
    // The whole frame in the middle of the screen's free area; where it is larger, at the
    // area's top or left edge, so that the title bar and the menu stay within reach.
    const QRect area = window->screen()->availableGeometry();
    // Declared outside the lambda so that the failure text can print the values of the last
    // attempt.
    QRect frame;
    QPoint wanted;
    // Measured anew on each attempt, because a window manager may add the frame or move the window
    // some time after it is shown.
    const auto placed = [&] {
        frame = window->frameGeometry();
        // In an area 1920 wide, a frame 380 wide belongs at (1920 - 380) / 2 = 770 from the left.
        // In an area 300 wide the sum would give -40, and max() makes that 0, the left edge.
        wanted = {area.left() + std::max(0, (area.width() - frame.width()) / 2),
                  area.top() + std::max(0, (area.height() - frame.height()) / 2)};
        return area.contains(frame.topLeft()) && frame.topLeft() == wanted;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(placed(),
                              qPrintable(QStringLiteral("frame %1x%2 at (%3,%4) in %5x%6 at "
                                                        "(%7,%8), expected at (%9,%10)")
                                             .arg(frame.width())
                                             .arg(frame.height())
                                             .arg(frame.x())
                                             .arg(frame.y())
                                             .arg(area.width())
                                             .arg(area.height())
                                             .arg(area.x())
                                             .arg(area.y())
                                             .arg(wanted.x())
                                             .arg(wanted.y())),
                              5000);
}

// Positions and sizes are left, top, width and height in twips, relative to the window's central
// area. The last argument marks auto-size labels, for which the width and height given here are
// not compared.
void FrmMainTest::placesControlsInTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("autoSize");
    // The control's name serves twice, as the row's label in the test output and as the object
    // name to look up.
    auto row = [](const char* name, int l, int t, int w, int h, bool autoSize = false) {
        QTest::newRow(name) << QString::fromUtf8(name) << QRect(l, t, w, h) << autoSize;
    };
    row("lblMain", 240, 240, 5085, 675);
    row("lblCFM", 1080, 1080, 1185, 210, true);
    row("txtCFM", 360, 1440, 1455, 390);
    row("txtCFM2", 2040, 1440, 1455, 390);
    row("cmdCFM", 3720, 1440, 1335, 495);
    row("lblKubik", 1080, 2040, 1185, 210, true);
    row("txtKubik", 360, 2400, 1455, 390);
    row("txtKubik2", 2040, 2400, 1455, 390);
    row("cmdKubik", 3720, 2400, 1335, 495);
    row("lblInfo", 360, 3000, 4965, 435);
    row("lblWerte", 360, 3600, 1665, 195, true);
    row("cmbLüfter", 360, 3840, 3135, 315);
    row("lblInfo2", 360, 4200, 3150, 195, true);
}

// Compares positions in whole pixels. An auto-size label takes its size from its font, so there
// just the corner is fixed and the size has a lower limit.
void FrmMainTest::placesControlsInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, autoSize);
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control);
    // The twips in the table are multiples of 15, so the division loses nothing: txtCFM at 360,
    // 1440 with 1455 x 390 becomes 24, 96 with 97 x 26 pixels. A new row should keep to such
    // multiples, or the integer division cuts off the rest.
    const QRect expected(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    if (autoSize) {
        // An auto-size label sits at its corner and holds its whole text on one line.
        QCOMPARE(control->pos(), expected.topLeft());
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        const QSize needed = QFontMetrics(label->font()).size(Qt::TextSingleLine, label->text());
        QVERIFY2(label->width() >= needed.width() && label->height() >= needed.height(),
                 qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(label->width())
                                .arg(label->height())));
    } else {
        QCOMPARE(control->geometry(), expected);
    }
}

// Measures the texts in the font in use instead of comparing with fixed sizes, so it holds for
// Tahoma and for its substitute alike.
void FrmMainTest::showsEveryTextWhole()
{
    const QRect client = window->centralWidget()->rect();
    for (auto* label : window->centralWidget()->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QRect box = label->geometry();
        // A label that reaches beyond the client area would be cut off there, even if its text
        // fitted its own box.
        QVERIFY2(client.contains(box), qPrintable(label->objectName()));
        QRect needed;
        // A wrapping label has a given width, so its text is laid out in that width and may grow
        // downwards. A label without wrapping is measured with free space both ways. The 10000 is
        // just more room than a text here needs.
        if (label->wordWrap())
            needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000),
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                          label->text());
        else
            needed = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                                          label->text());
        QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                .arg(label->objectName())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(box.width())
                                .arg(box.height())));
    }
    // A five-digit result fits its box in the boxes' bold font.
    auto* box = find<QLineEdit>("txtCFM2");
    // Measured but not written to the box. A box can shrink its font for a long text, and the
    // question here is whether this one fits at full size, with 6 pixels to spare.
    const int textWidth = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("10016,5"));
    QVERIFY2(textWidth <= box->width() - 6, qPrintable(QString::number(textWidth)));
    // The button captions fit as well.
    auto* button = find<QPushButton>("cmdCFM");
    // cmdKubik is not measured: it has the same width and caption.
    QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width());
}

namespace {

// Where a line edit draws its text: inside its frame, its text margins and the small margin
// that QLineEdit keeps around the text.
QRect textArea(QLineEdit* box)
{
    // Asks the style for the content rectangle with an option filled in as QLineEdit does for its
    // own painting. A box without a frame has to pass a line width of 0, or the style would take
    // off space for a frame that is not drawn.
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
    // The text margins go first, then 2 pixels at the left and right and 1 at the top and bottom.
    return contents.marginsRemoved(box->textMargins()).adjusted(2, 1, -2, -1);
}

// Gives the left edge of the caret in the box's own coordinates. The difference between two
// positions is the width of the text between them, as long as the box did not scroll; a scroll
// makes it smaller. It moves the caret and drops a selection.
int caretX(QLineEdit* box, int position)
{
    box->setCursorPosition(position);
    box->grab(); // the line edit scrolls its text as it paints
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

} // namespace

// Four boxes with three texts each make twelve rows. The smallest whole number, -2147483648, is
// written with seven significant digits as -2,147484E+09, one character longer than the two others
// because of its sign.
void FrmMainTest::drawsEveryBoxTextWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The widest texts the program writes: the smallest whole number, and 12345678 converted.
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        for (const char* text : {"-2,147484E+09", "1,234568E+07", "2,096296E+07"})
            QTest::addRow("%s %s", name, text)
                << QString::fromUtf8(name) << QString::fromUtf8(text);
}

// A long text must fit without scrolling. The box may draw it in a smaller font for that, but must
// keep its place, its bold type and its enabled state, and go back to the full size for a short
// text.
void FrmMainTest::drawsEveryBoxTextWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* box = find<QLineEdit>(name.toUtf8().constData());
    const QRect place = box->geometry();
    // The result boxes are disabled and the entry boxes are not, so the state is noted per box and
    // compared at the end.
    const bool enabled = box->isEnabled();
    box->setText(text);
    box->setCursorPosition(0);

    // The text and the caret behind it fit the box's text area, in the font it is drawn in.
    const QRect area = textArea(box);
    // The font is read after setText(), since the box may have changed it to suit the text.
    const qreal width = QFontMetricsF(box->font()).horizontalAdvance(text);
    // The 1 added is the width of the caret behind the last character.
    QVERIFY2(width + 1 <= area.width(),
             qPrintable(QStringLiteral("%1 is %2 px wide at %3 pt, the box has %4 px")
                            .arg(text)
                            .arg(width)
                            .arg(box->font().pointSizeF())
                            .arg(area.width())));
    // Nothing scrolls out: with the caret at the end, the text's first character is where it
    // was with the caret in front of it.
    const int start = caretX(box, 0);
    const int end = caretX(box, static_cast<int>(text.size()));
    // The caret stands on whole pixels while the width may be a fraction, so it is rounded down: a
    // text 88.6 pixels wide asks for a caret movement of at least 88. If the text had scrolled to
    // keep the caret in view, the movement would fall short.
    QVERIFY2(end - start >= qFloor(width),
             qPrintable(QStringLiteral("the caret moves %1 px over a %2 px text: it scrolled")
                            .arg(end - start)
                            .arg(width)));
    QVERIFY(box->font().bold());
    // An upper limit and no exact size, because how far the font has to shrink depends on the text
    // and on the font installed.
    QVERIFY(box->font().pointSizeF() <= 11.25);
    QCOMPARE(box->geometry(), place);
    QCOMPARE(box->isEnabled(), enabled);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    // A screen reader must get the whole text as well, however it is drawn.
    QCOMPARE(accessible->text(QAccessible::Value), text);

    // A text that fits at the box's own size is drawn at it.
    box->setText(QStringLiteral("10016"));
    // Shows that the smaller font is not kept: the size is worked out again for the new text.
    QCOMPARE(box->font().pointSizeF(), 11.25);
}

void FrmMainTest::usesTahoma()
{
    if (qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA"))
        QSKIP("Tahoma is not there on purpose");
    // QFont holds the family that was asked for, and QFontInfo the one really used. So a missing
    // Tahoma shows up here although window->font() would still name it.
    const QFontInfo window8(window->font());
    QCOMPARE(window8.family(), QStringLiteral("Tahoma"));
    QCOMPARE(window->font().pointSizeF(), 8.25);
    QCOMPARE(find<QLabel>("lblCFM")->font().pointSizeF(), 9.0);
    QVERIFY(find<QLabel>("lblCFM")->font().bold());
    QCOMPARE(find<QLineEdit>("txtKubik2")->font().pointSizeF(), 11.25);
    QVERIFY(find<QLineEdit>("txtKubik2")->font().bold());
    QCOMPARE(find<QPushButton>("cmdKubik")->font().pointSizeF(), 8.25);
    QVERIFY(!find<QPushButton>("cmdKubik")->font().bold());
}

// Checks the button properties first and then their effect. With a default button, Return in
// txtCFM would convert the 100, and txtCFM2 would read 170 instead of 0.
void FrmMainTest::hasNoDefaultButton()
{
    for (auto* button : window->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    auto* entry = find<QLineEdit>("txtCFM");
    entry->setText(QStringLiteral("100"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Escape);
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

// The limit of nine characters holds for typing and not for what the program writes. QLineEdit's
// own maximum length would not do, since it also cuts texts given to setText().
void FrmMainTest::typingStopsAtNineButProgramTextsStayWhole()
{
    auto* entry = find<QLineEdit>("txtCFM");
    entry->clear();
    // Twelve digits are typed, and the last three are dropped.
    QTest::keyClicks(entry, QStringLiteral("123456789012"));
    QCOMPARE(entry->text(), QStringLiteral("123456789"));

    // The conversion also rewrites the entry in the program's number format, which turns eight
    // digits into twelve characters.
    entry->setText(QStringLiteral("12345678"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("2,096296E+07"));

    // Twelve characters already: typing adds nothing, not even over a selection.
    entry->setFocus();
    // The program leaves the caret at the start of a text it wrote, so the typed 5 needs End first
    // to go behind it.
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_5);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    // Selects the last character, 7. Replacing it would keep the length at twelve, which is still
    // above nine, so the 5 is dropped and the selection has to stay.
    QTest::keyClick(entry, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_5);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(entry->selectedText(), QStringLiteral("7"));
    // Converting the rounded text again must give the same two texts, so the program can read back
    // what it wrote.
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("2,096296E+07"));

    // Deleting still works.
    entry->end(false);
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+0"));
}

// Typing leaves the caret behind the last digit, so a caret at 0 afterwards comes from the
// program's writing. This includes the two entry boxes, which a conversion rewrites too.
void FrmMainTest::writtenBoxesShowTheirBeginning()
{
    auto* cfm = find<QLineEdit>("txtCFM");
    QTest::keyClick(cfm, Qt::Key_Backspace);
    QTest::keyClicks(cfm, QStringLiteral("12345678"));
    auto* kubik = find<QLineEdit>("txtKubik");
    kubik->setFocus();
    QTest::keyClick(kubik, Qt::Key_Backspace);
    QTest::keyClicks(kubik, QStringLiteral("987654321"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    // Each button converted its own row. The entry 987654321 comes back with seven significant
    // digits, as 9,876543E+08.
    QCOMPARE(boxTexts(window),
             (QStringList{"1,234568E+07", "2,096296E+07", "9,876543E+08", "5,817284E+08"}));
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"}) {
        auto* box = find<QLineEdit>(name);
        // The caret at the text's first character, at the box's left edge: nothing scrolled out.
        const int caretX = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        // Position 0 alone would not tell whether the box shows its beginning, so the pixel at
        // which the caret is drawn is checked as well.
        QVERIFY2(box->cursorPosition() == 0 && caretX < 8,
                 qPrintable(QStringLiteral("%1: caret at %2, %3 px from the left")
                                .arg(QString::fromUtf8(name))
                                .arg(box->cursorPosition())
                                .arg(caretX)));
    }
}

// The texts are put in with setText(), since one of them could not be typed: the box discards
// letters such as the E.
void FrmMainTest::badEntryIsReportedAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("says");
    QTest::newRow("lone comma") << QStringLiteral(",") << QStringLiteral("keine Zahl");
    QTest::newRow("two commas") << QStringLiteral("1,,2") << QStringLiteral("keine Zahl");
    // The exponent 0912 means 912, far beyond the largest double, about 1.8E+308. It is a
    // well-formed number, so the message has to differ from the one for the two rows above.
    QTest::newRow("too large") << QStringLiteral("1E+0912") << QStringLiteral("zu groß");
}

// Converts a good entry, then the bad one, then a good one again.
void FrmMainTest::badEntryIsReportedAndTheProgramGoesOn()
{
    QFETCH(QString, typed);
    QFETCH(QString, says);
    auto* entry = find<QLineEdit>("txtKubik");
    auto* result = find<QLineEdit>("txtKubik2");
    entry->setText(QStringLiteral("100"));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    // Needed for the check after the error: 59 still standing there shows that the failed
    // conversion left the result alone. With the initial 0 it could not be told from a reset.
    QCOMPARE(result->text(), QStringLiteral("59"));

    entry->setText(typed);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    VERIFY_MESSAGE_BOX("Ventarion");
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.buttons, 1);
    QVERIFY2(message.text.contains(says), qPrintable(message.text));
    QVERIFY(!message.text.contains(QLatin1Char('\r')));
    QVERIFY(message.role == QAccessible::AlertMessage || message.role == QAccessible::Dialog);
    // The description read out with the dialog must be the message itself, or a blind user would
    // hear just the title.
    QCOMPARE(message.spoken, message.text);

    QCOMPARE(entry->text(), typed);
    QCOMPARE(result->text(), QStringLiteral("59"));
    // The focus comes back some time after the box has closed, hence the waiting. The window's own
    // focusWidget() is asked because it also holds while the window is not the active one.
    QTRY_COMPARE(window->focusWidget(), entry);

    // The same button must still work after the error: 500 gives 294.
    entry->setText(QStringLiteral("500"));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("294"));
}

// Each row is a key event as a platform may send it. AltGr comes as a plain character on one
// system and as Ctrl+Alt on another, so both forms are listed.
void FrmMainTest::keyThatTypesNothingChangesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    // text is the character the event carries. With Ctrl held it can still be a digit or the
    // comma, which the box accepts otherwise, so text alone does not decide whether a key types
    // something.
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"letter", Qt::Key_A, "a", Qt::NoModifier},
        {"point", Qt::Key_Period, ".", Qt::NoModifier},
        {"minus", Qt::Key_Minus, "-", Qt::NoModifier},
        {"space", Qt::Key_Space, " ", Qt::NoModifier},
        {"umlaut", Qt::Key_Adiaeresis, "ä", Qt::NoModifier},
        {"Alt+X", Qt::Key_X, "x", Qt::AltModifier},
        {"Alt+Shift+?", Qt::Key_Question, "?", Qt::AltModifier | Qt::ShiftModifier},
        {"keypad minus", Qt::Key_Minus, "-", Qt::KeypadModifier},
        {"keypad plus", Qt::Key_Plus, "+", Qt::KeypadModifier},
        {"AltGr+Q as X reports it", Qt::Key_At, "@", Qt::NoModifier},
        {"AltGr+Q as Ctrl+Alt", Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier},
        {"AltGr+E as Ctrl+Alt", Qt::Key_E, "€", Qt::ControlModifier | Qt::AltModifier},
        {"Enter", Qt::Key_Return, "\r", Qt::NoModifier},
        {"Ctrl+1", Qt::Key_1, "1", Qt::ControlModifier},
        {"Ctrl+9", Qt::Key_9, "9", Qt::ControlModifier},
        {"Ctrl+0", Qt::Key_0, "0", Qt::ControlModifier},
        {"Ctrl+comma", Qt::Key_Comma, ",", Qt::ControlModifier},
        {"Ctrl+keypad 1", Qt::Key_1, "1", Qt::ControlModifier | Qt::KeypadModifier},
        {"Ctrl+Alt+comma", Qt::Key_Comma, ",", Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Alt+3", Qt::Key_3, "3", Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Shift+1", Qt::Key_Exclam, "!", Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : keys)
        QTest::newRow(k.name) << static_cast<int>(k.key) << QString::fromUtf8(k.text)
                              << static_cast<int>(k.modifiers.toInt());
}

// Presses the key twice, once with the whole text selected and once with the caret inside it. An
// accepted character would replace 1,5 in the first case and be inserted behind the 1 in the
// second.
void FrmMainTest::keyThatTypesNothingChangesNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    // Sends the text along explicitly. keyClick() would derive it from the key, and the
    // combinations with a differing character, such as Q with @, could not be sent.
    auto press = [&](QWidget* widget) {
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), text,
                            Qt::KeyboardModifiers::fromInt(modifiers));
    };
    auto* entry = find<QLineEdit>("txtKubik");
    entry->setText(QStringLiteral("1,5"));

    // Tab selects the whole text of the box it enters.
    QTest::keyClick(find<QLineEdit>("txtCFM"), Qt::Key_Tab);
    // txtCFM2 lies between the two but is disabled, so Tab passes over it.
    QCOMPARE(QApplication::focusWidget(), entry);
    QCOMPARE(entry->selectedText(), QStringLiteral("1,5"));
    press(entry);
    QCOMPARE(entry->text(), QStringLiteral("1,5"));
    QCOMPARE(entry->selectedText(), QStringLiteral("1,5"));

    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Right);
    press(entry);
    QCOMPARE(entry->text(), QStringLiteral("1,5"));
    QVERIFY(!entry->hasSelectedText());
    QCOMPARE(entry->cursorPosition(), 1);
    // Matters for the Enter row in particular: 1,5 is a valid entry, so a conversion would have
    // changed the 0.
    QCOMPARE(find<QLineEdit>("txtKubik2")->text(), QStringLiteral("0"));
}

// The rows pair the user's decimal sign with the sign printed on the key. In two of the four they
// differ, and there the box has to exchange the one for the other.
void FrmMainTest::keypadDecimalKeyTypesTheUserSeparator_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arrives");
    // The keypad's decimal key writes the point or the comma, as the keyboard layout has it.
    QTest::newRow("German, point on the key") << "," << int(Qt::Key_Period) << "."
                                              << "1,5";
    QTest::newRow("German, comma on the key") << "," << int(Qt::Key_Comma) << ","
                                              << "1,5";
    QTest::newRow("English, comma on the key") << "." << int(Qt::Key_Comma) << ","
                                               << "1.5";
    QTest::newRow("English, point on the key") << "." << int(Qt::Key_Period) << "."
                                               << "1.5";
}

// With a decimal comma, 1, the keypad's point and 5 become 1,5. What counts is the keypad
// modifier: the same point from the main keyboard is discarded.
void FrmMainTest::keypadDecimalKeyTypesTheUserSeparator()
{
    QFETCH(QString, decimal);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, arrives);
    // Replaces the German form that init() opened. The second member gets the other sign, so the
    // two differ. The entry is looked up after this line because the former one is gone.
    open(conversion::NumberFormat{decimal.toStdString(), decimal == "," ? "." : ","});
    auto* entry = find<QLineEdit>("txtCFM");
    testsupport::typeText(entry, QStringLiteral("1"));
    QTest::sendKeyEvent(QTest::Click, entry, static_cast<Qt::Key>(key), text, Qt::KeypadModifier);
    testsupport::typeText(entry, QStringLiteral("5"));
    QCOMPARE(entry->text(), arrives);
    // The main keyboard's point and comma stay as they are: the one that is not the user's
    // separator is discarded.
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Period, QStringLiteral("."), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Comma, QStringLiteral(","), Qt::NoModifier);
    // Of the two keys just one arrives, so 1,5 becomes "1,5," in the German rows. A second
    // separator is accepted while typing; such a text is reported when it is converted.
    QCOMPARE(entry->text(), arrives + decimal);
}

// The filter that discards characters must let the keys for deleting and moving through. The text
// goes from 1234 to 123, then 23, then 2,3.
void FrmMainTest::editingKeysKeepWorking()
{
    auto* entry = find<QLineEdit>("txtCFM");
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("1234"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(entry->text(), QStringLiteral("123"));
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Delete);
    QCOMPARE(entry->text(), QStringLiteral("23"));
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Comma);
    QCOMPARE(entry->text(), QStringLiteral("2,3"));
    // 2,3 is a valid number, so the 0 below shows that Return did not convert it.
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(entry->text(), QStringLiteral("2,3"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

// The clipboard and the entry hold different texts, 77 and 12, so a shortcut that got through
// would show in one or the other.
void FrmMainTest::clipboardShortcutsAreDiscarded()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("77"));
    auto* entry = find<QLineEdit>("txtKubik");
    entry->setText(QStringLiteral("12"));
    // With the caret at the end, a paste that worked would make 1277.
    entry->setCursorPosition(2);
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("12"));
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!entry->hasSelectedText());
    // Ctrl+A has just been shown to select nothing, so the program selects. Without a selection,
    // cut and copy would have no effect anyway and the checks would prove nothing.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("12"));
    // A copy that got through would have put 12 here.
    QCOMPARE(clipboard->text(), QStringLiteral("77"));

    // Pasting is not typing: Shift+Insert replaces the selection, unfiltered and uncut.
    clipboard->setText(QStringLiteral("1.234.567,5 m³"));
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(entry->text(), QStringLiteral("1.234.567,5 m³"));
}

// Text from an input method arrives in an event of its own and not as key presses, so a filter for
// keys alone would miss it.
void FrmMainTest::inputMethodTextIsFiltered()
{
    auto* entry = find<QLineEdit>("txtCFM");
    entry->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ä1€2,😀3"));
    QApplication::sendEvent(entry, &composed);
    // Characters are dropped one by one and the rest is kept. The emoji takes two UTF-16 units,
    // and both have to go.
    QCOMPARE(entry->text(), QStringLiteral("12,3"));

    QInputMethodEvent tooLong;
    // Four characters are there, so five of the six fit: 45678 is added and the 9 is dropped,
    // where refusing the whole text would also have been possible.
    tooLong.setCommitString(QStringLiteral("456789"));
    QApplication::sendEvent(entry, &tooLong);
    QCOMPARE(entry->text(), QStringLiteral("12,345678"));
}

void FrmMainTest::contextMenuIsGermanAndItsPasteUnfiltered()
{
    auto* entry = find<QLineEdit>("txtCFM");
    entry->clear();
    // Set before the menu is made, because QLineEdit enables its paste entry by what the clipboard
    // holds at that moment, and a disabled action does not trigger.
    QGuiApplication::clipboard()->setText(QStringLiteral("zwölf"));
    // The caller owns the menu that this call returns.
    std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
    QStringList texts;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Removes the access key marks. A shortcut may follow the label, which is why paste is
        // looked for by the start of its text.
        texts << action->text().remove(QLatin1Char('&'));
        if (texts.back().startsWith(QStringLiteral("Einfügen")))
            paste = action;
    }
    for (const char* german : {"Rückgängig", "Ausschneiden", "Kopieren", "Alles auswählen"})
        QVERIFY2(texts.join(QLatin1Char('|')).contains(QString::fromUtf8(german)),
                 qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(paste);
    paste->trigger();
    QCOMPARE(entry->text(), QStringLiteral("zwölf"));

    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    VERIFY_MESSAGE_BOX("Ventarion");
    QVERIFY(message.text.contains(QStringLiteral("keine Zahl")));
    // The refused text stays in the box, so the user can correct it.
    QCOMPARE(entry->text(), QStringLiteral("zwölf"));
}

namespace {

// What an edit did: the box's text and selection, and the clipboard.
QString editState(QLineEdit* box)
{
    // Puts the three things an edit can change into one string, so that two runs can be compared
    // at once and printed when they differ.
    return QStringLiteral("text \"%1\", selected \"%2\", clipboard \"%3\"")
        .arg(box->text(), box->selectedText(), QGuiApplication::clipboard()->text());
}

// The box with "1234" written, a 5 typed behind it (something to undo), "23" selected, and
// "77" on the clipboard.
void prepareEdit(QLineEdit* box)
{
    box->setFocus();
    // setText() empties the undo history, so the 5 typed next is the one step there is to undo.
    // With the steps the other way round, undo would have nothing to do.
    box->setText(QStringLiteral("1234"));
    QTest::keyClick(box, Qt::Key_5);
    box->setSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
}

// The box's context menu, opened with the right mouse button.
QMenu* openContextMenu(QLineEdit* box)
{
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    // Null when no menu opened, so callers have to check the result.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

// Runs each menu entry with the mouse and, where it shows a shortcut, again with the keyboard from
// the same starting state, and compares what came of it.
void FrmMainTest::contextMenuShowsOnlyShortcutsThatWork()
{
    auto* entry = find<QLineEdit>("txtKubik");
    prepareEdit(entry);
    QMenu* menu = openContextMenu(entry);
    QVERIFY(menu);
    // Kept as texts, since the menu is closed before the loop opens new ones.
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    menu->close();
    QVERIFY(entries.size() >= 6);
    // Shift+Insert pastes wherever Qt runs; the menu says so.
    const auto pasteEntry = std::find_if(entries.begin(), entries.end(), [](const QString& e) {
        return QString(e).remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen\t"));
    });
    QVERIFY2(pasteEntry != entries.end(), qPrintable(entries.join(QLatin1Char('|'))));

    // Each entry does from the mouse what its shortcut, where it shows one, does from the
    // keyboard; the clipboard shortcuts that the entry filter discards are not shown.
    for (const QString& shown : entries) {
        // The text holds the label, a tab and the shortcut. Without a tab the second part is
        // empty, and then there is just the mouse run to do.
        const QString label = shown.section(QLatin1Char('\t'), 0, 0);
        const QString shortcut = shown.section(QLatin1Char('\t'), 1);
        // Has to come before the menu is opened, because text, selection, undo history and
        // clipboard decide which entries are enabled.
        prepareEdit(entry);
        menu = openContextMenu(entry);
        QVERIFY(menu);
        QAction* action = nullptr;
        for (QAction* candidate : menu->actions())
            if (candidate->text() == shown)
                action = candidate;
        QVERIFY2(action, qPrintable(shown));
        // A disabled entry does nothing from the mouse, so there is nothing to compare. The menu
        // must be closed before the next round opens its own.
        if (!action->isEnabled()) {
            menu->close();
            continue;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // The menu has to be gone before the state is read and the next keys are sent, since an
        // open menu takes the keyboard input.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        const QString byMouse = editState(entry);
        if (shortcut.isEmpty())
            continue;

        // The menu shows the key names of the system and its language, so they are read back in
        // that form. A name that cannot be read fails the check below.
        const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
        QVERIFY2(keys.count() == 1, qPrintable(shortcut));
        const QKeyCombination combination = keys[0];
        // Plain Ctrl with a letter is refused outright, for its own failure text: it would tell
        // the user of a shortcut that does nothing in this box.
        QVERIFY2(!(combination.keyboardModifiers() == Qt::ControlModifier &&
                   combination.key() >= Qt::Key_A && combination.key() <= Qt::Key_Z),
                 qPrintable(label + QStringLiteral(" shows ") + shortcut +
                            QStringLiteral(", which the box discards")));
        // The mouse run has changed the text or the clipboard, so the start is set up again.
        prepareEdit(entry);
        QTest::keyClick(entry, combination.key(), combination.keyboardModifiers());
        const QString byKey = editState(entry);
        QVERIFY2(byKey == byMouse, qPrintable(QStringLiteral("%1: from the menu %2, with %3 %4")
                                                  .arg(label, byMouse, shortcut, byKey)));
    }
}

void FrmMainTest::listHoldsTheEightFans()
{
    auto* list = find<QComboBox>("cmbLüfter");
    // Compared first, so that the loop below covers the whole list and not just its beginning.
    QCOMPARE(list->count(), static_cast<int>(std::size(testsupport::kFanPicks)));
    int position = 0;
    for (const auto& pick : testsupport::kFanPicks)
        QCOMPARE(list->itemText(position++), QString::fromUtf8(pick.listText));
    QCOMPARE(list->currentText(), QStringLiteral("Lüfter auswählen..."));
    // Being editable, the box can show a text that need not be one of its entries.
    QVERIFY(list->isEditable());
}

// Each step converts at once and fills both rows: a fan of 80 CFM gives 80 and 136 in the first
// row, and 136 and 80 in the second.
void FrmMainTest::arrowKeysPickFans()
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
}

// Turning the wheel over the list while another box has the focus must change neither the list nor
// the boxes, nor move the focus.
void FrmMainTest::wheelPicksOnlyInTheFocusedList()
{
    auto* list = find<QComboBox>("cmbLüfter");
    auto* entry = find<QLineEdit>("txtCFM");
    // Gives the entry a value that a picked fan would overwrite.
    QTest::keyClicks(entry, QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), entry);
    for (int notch = 0; notch < 3; ++notch) {
        turnWheel(list, 1);
        // The list's text part is a widget of its own and gets the wheel when the pointer is over
        // it, so both are tried.
        turnWheel(list->lineEdit(), 1);
    }
    QCOMPARE(QApplication::focusWidget(), entry);
    QCOMPARE(list->currentText(), QStringLiteral("Lüfter auswählen..."));
    QCOMPARE(boxTexts(window), (QStringList{"12", "0", "0", "0"}));

    // Once the list has the focus, the wheel steps through it as the arrow keys do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(list->hasFocus());
    turnWheel(list, 1);
    QCOMPARE(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    turnWheel(list, 1);
    QCOMPARE(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
}

// Just picking from the list may convert. Typing a fan's name and finishing with Return or Tab
// must leave the boxes at 0.
void FrmMainTest::typingAListTextConvertsNothing()
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("Enermax UC-8FAB 80mm"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(boxTexts(window), (QStringList{"0", "0", "0", "0"}));
    // Leaving the text part finishes the edit as well.
    QTest::keyClick(list->lineEdit(), Qt::Key_Tab);
    QCOMPARE(boxTexts(window), (QStringList{"0", "0", "0", "0"}));
    // An editable combo box by default adds a text confirmed with Return to its list, so the count
    // has to be checked as well.
    QCOMPARE(list->count(), static_cast<int>(std::size(testsupport::kFanPicks)));
}

// Menus open and close through the event loop, so both states are waited for. Closing it again
// keeps the popup from reaching into the next test.
void FrmMainTest::accessKeyOpensDatei()
{
    auto* datei = window->findChild<QMenu*>(QStringLiteral("cmdDatei"));
    QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(datei->isVisible());
    QTest::keyClick(datei, Qt::Key_Escape);
    QTRY_VERIFY(!datei->isVisible());
}

// A menu takes the keyboard while it is open. Afterwards the focus, the text, the selection and
// the caret must be back as they were.
void FrmMainTest::menusLeaveTheBoxesAsTheyWere()
{
    auto* entry = find<QLineEdit>("txtKubik");
    entry->setText(QStringLiteral("1234"));
    // Moves from txtCFM into the entry. Home and Right then put the caret at 1, and two steps with
    // Shift select 23 and leave it at 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(entry->selectedText(), QStringLiteral("23"));
    const auto unchanged = [&] {
        return QApplication::focusWidget() == entry && entry->text() == QStringLiteral("1234") &&
               entry->selectedText() == QStringLiteral("23") && entry->cursorPosition() == 3;
    };
    // Builds the failure text from the same values that unchanged() looks at.
    const auto state = [&] {
        return (QStringLiteral("focus %1, text %2, selected %3, caret %4")
                    .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                     : QStringLiteral("none"),
                         entry->text(), entry->selectedText())
                    .arg(entry->cursorPosition()))
            .toUtf8();
    };

    // Datei opened with its access key and closed again with Esc, Esc.
    auto* datei = window->findChild<QMenu*>(QStringLiteral("cmdDatei"));
    QTest::keyClick(entry, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(datei->isVisible());
    // What the platform queued on opening the menu arrives while it is open, as on a desktop.
    QCoreApplication::processEvents();
    QTest::keyClick(datei, Qt::Key_Escape);
    QTRY_VERIFY(!datei->isVisible());
    // The first Esc closes the menu, but the menu bar may still hold the keyboard. The second goes
    // to whichever widget has it and gives it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY2(unchanged(), state().constData());

    // About from the "&?" menu, answered with OK.
    auto* frage = window->findChild<QMenu*>(QStringLiteral("cmdFrage"));
    QTest::keyClick(entry, Qt::Key_Question, Qt::AltModifier);
    QTRY_VERIFY(frage->isVisible());
    QCoreApplication::processEvents();
    // Return chooses the entry, and the watcher answers the box that follows.
    QTest::keyClick(frage, Qt::Key_Return);
    VERIFY_MESSAGE_BOX("About");
    // Without a window manager nobody activates the window again once the box is gone.
    window->activateWindow();
    QTRY_VERIFY2(unchanged(), state().constData());
}

void FrmMainTest::beendenEndsTheProgram()
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("123"));
    // The trigger waits for the event loop that exec() starts. Called directly it would come too
    // early, because quitting has no effect before the loop runs, and exec() would then not
    // return.
    QTimer::singleShot(
        0, [this] { window->findChild<QAction*>(QStringLiteral("cmdBeenden"))->trigger(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
    // The 123 has not been converted: ending the program is not a calculation. The controls can
    // still be read because the form exists until cleanup().
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

// Qt leaves its event loop once the last visible window is closed, so exec() returning at all is
// part of the check.
void FrmMainTest::closeBoxEndsTheProgram()
{
    QTimer::singleShot(0, [this] { window->close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
}

// Several controls look alike to someone who cannot see their place: four number boxes and two
// buttons with the same caption. Names, descriptions and label links have to tell them apart.
void FrmMainTest::screenReaderTellsControlsApart()
{
    QStringList names;
    for (const char* control : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(find<QWidget>(control));
        QVERIFY(accessible);
        names << accessible->text(QAccessible::Name);
    }
    QCOMPARE(names,
             (QStringList{"CFM-Eingabe", "Ergebnis in m³/h", "m³/h-Eingabe", "Ergebnis in CFM"}));
    // On Linux Qt names a combo box by its text; the label relation carries its name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(find<QWidget>("cmbLüfter"));
    // A relation is a pair whose first part is the other object, here the label that belongs to
    // the list.
    const auto labelledBy = list->relations(QAccessible::Label);
    QVERIFY(!labelledBy.isEmpty());
    QCOMPARE(labelledBy.front().first->text(QAccessible::Name),
             QStringLiteral("Vorgespeicherte Werte"));

    // Both buttons read "Berechne"; their descriptions say which row they convert.
    QAccessibleInterface* cfm = QAccessible::queryAccessibleInterface(find<QWidget>("cmdCFM"));
    QAccessibleInterface* kubik = QAccessible::queryAccessibleInterface(find<QWidget>("cmdKubik"));
    QCOMPARE(cfm->text(QAccessible::Name), QStringLiteral("Berechne"));
    QCOMPARE(kubik->text(QAccessible::Name), QStringLiteral("Berechne"));
    QVERIFY(cfm->text(QAccessible::Description).contains(QStringLiteral("in m³/h")));
    QVERIFY(kubik->text(QAccessible::Description).contains(QStringLiteral("in CFM")));

    // The row labels and "Vorgespeicherte Werte" label their boxes; texts stay as they are.
    QCOMPARE(find<QLabel>("lblCFM")->buddy(), find<QWidget>("txtCFM"));
    QCOMPARE(find<QLabel>("lblKubik")->buddy(), find<QWidget>("txtKubik"));
    QCOMPARE(find<QLabel>("lblWerte")->buddy(), find<QWidget>("cmbLüfter"));
    QCOMPARE(find<QLabel>("lblWerte")->text(), QStringLiteral("Vorgespeicherte Werte"));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(find<QWidget>("lblCFM"));
    // The same link seen from the label's side, leading back to the box.
    const auto labelled = label->relations(QAccessible::Labelled);
    QVERIFY(!labelled.isEmpty());
    QCOMPARE(labelled.front().first->object(), find<QWidget>("txtCFM"));
}

// The result box is disabled and cannot take the focus, yet its text must be readable in both ways
// assistive programs use, as text and as value.
void FrmMainTest::screenReaderReadsResults()
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("5899"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(find<QWidget>("txtCFM2"));
    QVERIFY(result->state().disabled);
    QVERIFY(result->textInterface());
    QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
             QStringLiteral("10016"));
    QCOMPARE(result->text(QAccessible::Value), QStringLiteral("10016"));
}

// The keypad's Enter is a key code of its own and comes with the keypad modifier. Esc is the
// counter-check: it reaches the focused button but must not press it.
void FrmMainTest::spaceAndEnterPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << false;
}

// Both rows hold 100, and their results differ, 170 and 59, so the list of texts shows which
// button was pressed.
void FrmMainTest::spaceAndEnterPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, presses);
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("100"));
    find<QLineEdit>("txtKubik")->setText(QStringLiteral("100"));
    // From txtCFM over txtKubik to cmdCFM, then cmdKubik.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("cmdCFM"));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                    Qt::KeyboardModifiers::fromInt(modifiers));
    // Just the first row may have changed at this point; the second still waits for its own
    // button.
    QCOMPARE(boxTexts(window), (QStringList{"100", presses ? "170" : "0", "100", "0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("cmdKubik"));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                    Qt::KeyboardModifiers::fromInt(modifiers));
    QCOMPARE(boxTexts(window),
             (QStringList{"100", presses ? "170" : "0", "100", presses ? "59" : "0"}));
    // Looked at again after both buttons have had the focus, since a button can become the default
    // one by taking it.
    for (auto* button : window->findChildren<QPushButton*>())
        QVERIFY(!button->isDefault());
}

// Creates the QApplication before the tests run, which is why initTestCase() can use qApp. The moc
// file is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
