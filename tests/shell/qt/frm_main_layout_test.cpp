// The program's window on Qt: its frame, where it opens, where its controls stand, and that
// every text shows whole in the fonts it is drawn in.
#include "tests/shell/qt/frm_main_window.h"

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QtTest>

#include <algorithm>
#include <iterator>

namespace {

// The controls' expected places and the client area's size, in twips, as the layout file
// (VENTARION_LAYOUT_FILE) gives them; the Windows window test reads the same file.
QJsonObject expectedLayout()
{
    QFile file(QStringLiteral(VENTARION_LAYOUT_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", VENTARION_LAYOUT_FILE);
    QJsonParseError error;
    const QJsonDocument layout = QJsonDocument::fromJson(file.readAll(), &error);
    if (layout.isNull())
        qFatal("%s: %s", VENTARION_LAYOUT_FILE, qPrintable(error.errorString()));
    return layout.object();
}

constexpr int kTwipsPerPixel = 15;

} // namespace

class FrmMainLayoutTest : public testsupport::FrmMainWindowTest {
    Q_OBJECT

private slots:
    void isFixedWithCloseBoxOnly();
    void opensCentredOnTheScreen();
    void placesControlsInTwips_data();
    void placesControlsInTwips();
    void showsEveryTextWhole();
    void drawsEveryBoxTextWhole_data();
    void drawsEveryBoxTextWhole();
    void usesTahoma();
};

void FrmMainLayoutTest::isFixedWithCloseBoxOnly()
{
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->minimumSize(), window->maximumSize());

    // The client area below the menu bar has the layout's size.
    const QJsonObject client = expectedLayout()[QStringLiteral("client")].toObject();
    const QSize size(client[QStringLiteral("width")].toInt() / kTwipsPerPixel,
                     client[QStringLiteral("height")].toInt() / kTwipsPerPixel);
    QCOMPARE(window->centralWidget()->size(), size);
    QCOMPARE(window->size().height(), size.height() + window->menuBar()->height());
}

void FrmMainLayoutTest::opensCentredOnTheScreen()
{
    // The whole frame in the middle of the screen's free area; where it is larger, at the
    // area's top or left edge, so that the title bar and the menu stay within reach. The
    // screens are those the test runs on: the offscreen platform's 800 x 800 at Qt's scaling
    // of 1, 1.25, 1.5 and 2, and a 640 x 480 one at 2, in the pixels that the scaling leaves.
    // The frame is the window's 372 pixels by 300 and the menu bar, and the offscreen
    // platform's thin border around them, which its scaling rounds.
    const struct {
        QSize area;
        QRect frame;
    } placed[] = {
        {{800, 800}, {212, 238, 376, 323}}, {{640, 640}, {132, 158, 376, 323}},
        {{533, 533}, {79, 106, 374, 321}},  {{400, 400}, {13, 39, 374, 321}},
        {{320, 240}, {0, 0, 374, 321}},
    };
    const QRect area = window->screen()->availableGeometry();
    const auto wanted = std::find_if(std::begin(placed), std::end(placed),
                                     [&](const auto& place) { return place.area == area.size(); });
    QVERIFY2(wanted != std::end(placed) && area.topLeft() == QPoint(0, 0),
             qPrintable(QStringLiteral("no place known for the area %1x%2 at (%3,%4)")
                            .arg(area.width())
                            .arg(area.height())
                            .arg(area.x())
                            .arg(area.y())));
    const QRect expected = wanted->frame;
    QRect seen;
    QTRY_VERIFY2_WITH_TIMEOUT((seen = window->frameGeometry()) == expected,
                              qPrintable(QStringLiteral("expected the frame %1x%2 at (%3,%4), "
                                                        "saw %5x%6 at (%7,%8)")
                                             .arg(expected.width())
                                             .arg(expected.height())
                                             .arg(expected.x())
                                             .arg(expected.y())
                                             .arg(seen.width())
                                             .arg(seen.height())
                                             .arg(seen.x())
                                             .arg(seen.y())),
                              5000);
}

void FrmMainLayoutTest::placesControlsInTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("autoSize");
    // A label that takes its caption's size has a corner and no size.
    for (const QJsonValue entry : expectedLayout()[QStringLiteral("controls")].toArray()) {
        const QJsonObject control = entry.toObject();
        const QString name = control[QStringLiteral("name")].toString();
        const QJsonArray place = control[QStringLiteral("place")].toArray();
        const bool autoSize = place.size() == 2;
        QTest::newRow(qPrintable(name))
            << name
            << QRect(place[0].toInt(), place[1].toInt(), autoSize ? 0 : place[2].toInt(),
                     autoSize ? 0 : place[3].toInt())
            << autoSize;
    }
}

void FrmMainLayoutTest::placesControlsInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, autoSize);
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control);
    const QRect expected(twips.x() / kTwipsPerPixel, twips.y() / kTwipsPerPixel,
                         twips.width() / kTwipsPerPixel, twips.height() / kTwipsPerPixel);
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

void FrmMainLayoutTest::showsEveryTextWhole()
{
    const QRect client = window->centralWidget()->rect();
    for (auto* label : window->centralWidget()->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QRect box = label->geometry();
        QVERIFY2(client.contains(box), qPrintable(label->objectName()));
        QRect needed;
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
    const int textWidth = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("10016,5"));
    QVERIFY2(textWidth <= box->width() - 6, qPrintable(QString::number(textWidth)));
    // The button captions fit as well.
    auto* button = find<QPushButton>("cmdCFM");
    QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width());
}

namespace {

// Where a line edit draws its text: inside its frame, its text margins and the small margin
// that QLineEdit keeps around the text.
QRect textArea(QLineEdit* box)
{
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
    return contents.marginsRemoved(box->textMargins()).adjusted(2, 1, -2, -1);
}

int caretX(QLineEdit* box, int position)
{
    box->setCursorPosition(position);
    box->grab(); // the line edit scrolls its text as it paints
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

} // namespace

void FrmMainLayoutTest::drawsEveryBoxTextWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The widest texts the program writes: the smallest whole number, and 12345678 converted.
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        for (const char* text : {"-2,147484E+09", "1,234568E+07", "2,096296E+07"})
            QTest::addRow("%s %s", name, text)
                << QString::fromUtf8(name) << QString::fromUtf8(text);
}

void FrmMainLayoutTest::drawsEveryBoxTextWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* box = find<QLineEdit>(name.toUtf8().constData());
    const QRect place = box->geometry();
    const bool enabled = box->isEnabled();
    box->setText(text);
    box->setCursorPosition(0);

    // The text and the caret behind it fit the box's text area, in the font it is drawn in.
    const QRect area = textArea(box);
    const qreal width = QFontMetricsF(box->font()).horizontalAdvance(text);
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
    QVERIFY2(end - start >= qFloor(width),
             qPrintable(QStringLiteral("the caret moves %1 px over a %2 px text: it scrolled")
                            .arg(end - start)
                            .arg(width)));
    QVERIFY(box->font().bold());
    QVERIFY(box->font().pointSizeF() <= 11.25);
    QCOMPARE(box->geometry(), place);
    QCOMPARE(box->isEnabled(), enabled);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(accessible->text(QAccessible::Value), text);

    // A text that fits at the box's own size is drawn at it.
    box->setText(QStringLiteral("10016"));
    QCOMPARE(box->font().pointSizeF(), 11.25);
}

void FrmMainLayoutTest::usesTahoma()
{
    if (qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA"))
        QSKIP("Tahoma is not there on purpose");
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

QTEST_MAIN(FrmMainLayoutTest)
#include "frm_main_layout_test.moc"
