// The program's window on Qt: its frame, where it opens, where its controls stand, and that
// every text shows whole in the fonts it is drawn in.
#include "tests/shell/qt/qt_window_driver.h"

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
#include <QtTest>

#include <gtest/gtest.h>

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

using testsupport::waitUntil;

class FrmMainLayout : public testsupport::FrmMainWindowTest {};

TEST_F(FrmMainLayout, IsFixedWithCloseBoxOnly)
{
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    // The client area below the menu bar has the layout's size.
    const QJsonObject client = expectedLayout()[QStringLiteral("client")].toObject();
    const QSize size(client[QStringLiteral("width")].toInt() / kTwipsPerPixel,
                     client[QStringLiteral("height")].toInt() / kTwipsPerPixel);
    EXPECT_EQ(window->centralWidget()->size(), size);
    EXPECT_EQ(window->size().height(), size.height() + window->menuBar()->height());
}

TEST_F(FrmMainLayout, OpensCentredOnTheScreen)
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
    ASSERT_TRUE(wanted != std::end(placed) && area.topLeft() == QPoint(0, 0))
        << "no place known for the area " << testing::PrintToString(area);
    const QRect expected = wanted->frame;
    QRect seen;
    EXPECT_TRUE(waitUntil([&] { return (seen = window->frameGeometry()) == expected; }))
        << "expected the frame " << testing::PrintToString(expected) << " within 5 s, saw "
        << testing::PrintToString(seen);
}

TEST_F(FrmMainLayout, PlacesControlsInTwips)
{
    for (const QJsonValue entry : expectedLayout()[QStringLiteral("controls")].toArray()) {
        const QJsonObject place = entry.toObject();
        const QString name = place[QStringLiteral("name")].toString();
        const QJsonArray twips = place[QStringLiteral("place")].toArray();
        SCOPED_TRACE(name.toStdString());
        // A label that takes its caption's size has a corner and no size.
        const bool autoSize = twips.size() == 2;
        const QRect expected(twips[0].toInt() / kTwipsPerPixel, twips[1].toInt() / kTwipsPerPixel,
                             autoSize ? 0 : twips[2].toInt() / kTwipsPerPixel,
                             autoSize ? 0 : twips[3].toInt() / kTwipsPerPixel);
        auto* control = window->findChild<QWidget*>(name);
        ASSERT_TRUE(control) << "no control " << name.toStdString();
        if (autoSize) {
            // An auto-size label sits at its corner and holds its whole text on one line.
            EXPECT_EQ(control->pos(), expected.topLeft());
            auto* label = qobject_cast<QLabel*>(control);
            ASSERT_TRUE(label) << name.toStdString() << " is no label";
            const QSize needed =
                QFontMetrics(label->font()).size(Qt::TextSingleLine, label->text());
            EXPECT_TRUE(label->width() >= needed.width() && label->height() >= needed.height())
                << "needs " << testing::PrintToString(needed) << ", has "
                << testing::PrintToString(label->size());
        } else {
            EXPECT_EQ(control->geometry(), expected);
        }
    }
}

TEST_F(FrmMainLayout, ShowsEveryTextWhole)
{
    const QRect client = window->centralWidget()->rect();
    for (auto* label : window->centralWidget()->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QRect box = label->geometry();
        EXPECT_TRUE(client.contains(box))
            << label->objectName().toStdString() << " at " << testing::PrintToString(box)
            << " leaves the client area " << testing::PrintToString(client);
        QRect needed;
        if (label->wordWrap())
            needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000),
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                          label->text());
        else
            needed = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                                          label->text());
        EXPECT_TRUE(needed.width() <= box.width() && needed.height() <= box.height())
            << qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                              .arg(label->objectName())
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(box.width())
                              .arg(box.height()));
    }
    // A five-digit result fits its box in the boxes' bold font.
    auto* box = find<QLineEdit>("txtCFM2");
    const int textWidth = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("10016,5"));
    EXPECT_LE(textWidth, box->width() - 6);
    // The button captions fit as well.
    auto* button = find<QPushButton>("cmdCFM");
    EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
}

int caretX(QLineEdit* box, int position)
{
    box->setCursorPosition(position);
    box->grab(); // the line edit scrolls its text as it paints
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

TEST_F(FrmMainLayout, DrawsEveryBoxTextWhole)
{
    // The widest texts the program writes: the smallest whole number, and 12345678 converted.
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        for (const char* written : {"-2,147484E+09", "1,234568E+07", "2,096296E+07"}) {
            SCOPED_TRACE(std::string(name) + " " + written);
            openWindow();
            const QString text = QString::fromUtf8(written);
            auto* box = find<QLineEdit>(name);
            const QRect place = box->geometry();
            const bool enabled = box->isEnabled();
            box->setText(text);
            box->setCursorPosition(0);

            // The text and the caret behind it fit the box's text area, in the font it is
            // drawn in.
            const QRect area = testsupport::textArea(box);
            const qreal width = QFontMetricsF(box->font()).horizontalAdvance(text);
            EXPECT_LE(width + 1, area.width())
                << "the text is " << width << " px wide at " << box->font().pointSizeF()
                << " pt, the box has " << area.width() << " px";
            // Nothing scrolls out: with the caret at the end, the text's first character is
            // where it was with the caret in front of it.
            const int start = caretX(box, 0);
            const int end = caretX(box, static_cast<int>(text.size()));
            EXPECT_GE(end - start, qFloor(width))
                << "the caret moves " << end - start << " px over a " << width
                << " px text: it scrolled";
            EXPECT_TRUE(box->font().bold());
            EXPECT_LE(box->font().pointSizeF(), 11.25);
            EXPECT_EQ(box->geometry(), place);
            EXPECT_EQ(box->isEnabled(), enabled);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            EXPECT_EQ(accessible->text(QAccessible::Value), text);

            // A text that fits at the box's own size is drawn at it.
            box->setText(QStringLiteral("10016"));
            EXPECT_EQ(box->font().pointSizeF(), 11.25);
        }
}

TEST_F(FrmMainLayout, UsesTahoma)
{
    if (qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA"))
        GTEST_SKIP() << "Tahoma is not there on purpose";
    const QFontInfo window8(window->font());
    EXPECT_EQ(window8.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(window->font().pointSizeF(), 8.25);
    EXPECT_EQ(find<QLabel>("lblCFM")->font().pointSizeF(), 9.0);
    EXPECT_TRUE(find<QLabel>("lblCFM")->font().bold());
    EXPECT_EQ(find<QLineEdit>("txtKubik2")->font().pointSizeF(), 11.25);
    EXPECT_TRUE(find<QLineEdit>("txtKubik2")->font().bold());
    EXPECT_EQ(find<QPushButton>("cmdKubik")->font().pointSizeF(), 8.25);
    EXPECT_FALSE(find<QPushButton>("cmdKubik")->font().bold());
}

} // namespace
