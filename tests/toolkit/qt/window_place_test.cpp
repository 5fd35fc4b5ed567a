// Where the toolkit puts a window's frame in a screen's free area.
#include "toolkit/qt/window_place.h"

#include <QtTest>

class ToolkitWindowPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void centresTheFrameInTheFreeArea_data();
    void centresTheFrameInTheFreeArea();
};

void ToolkitWindowPlaceTest::centresTheFrameInTheFreeArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("fits") << QRect(0, 0, 800, 600) << QSize(372, 321) << QPoint(214, 139);
    QTest::newRow("odd room") << QRect(0, 0, 801, 601) << QSize(372, 321) << QPoint(214, 140);
    QTest::newRow("below a top panel")
        << QRect(0, 30, 1024, 738) << QSize(400, 300) << QPoint(312, 249);
    QTest::newRow("right of a side panel")
        << QRect(48, 0, 976, 768) << QSize(400, 300) << QPoint(336, 234);
    QTest::newRow("exactly as large") << QRect(0, 0, 372, 321) << QSize(372, 321) << QPoint(0, 0);
    // Where the frame is larger, its title bar and menu stay on the screen.
    QTest::newRow("wider") << QRect(0, 0, 320, 240) << QSize(372, 200) << QPoint(0, 20);
    QTest::newRow("taller") << QRect(0, 0, 400, 300) << QSize(372, 321) << QPoint(14, 0);
    QTest::newRow("larger, below a panel")
        << QRect(0, 30, 320, 210) << QSize(372, 321) << QPoint(0, 30);
}

void ToolkitWindowPlaceTest::centresTheFrameInTheFreeArea()
{
    QFETCH(QRect, area);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(toolkit::qt::centredFramePosition(frame, area), expected);
}

QTEST_APPLESS_MAIN(ToolkitWindowPlaceTest)
#include "window_place_test.moc"
