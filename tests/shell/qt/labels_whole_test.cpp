// Every label of the program's window shows its whole text at the scale the test runs at
// (ctest runs it at 96 dpi, at Qt's scaling of 1.25 and 1.75, and with fonts at 120 and
// 168 dpi): measured with the label's font on the label itself, within the rectangle that
// QLabel draws it in, and drawn at the screen's pixel ratio, where nothing of it may be left
// out against the same label drawn without bounds.
#include "shell/frm_main.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/native.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

#include <memory>
#include <string>

namespace {

struct Ink {
    int pixels = 0;
    QRect bounds; // in device pixels
};

// The label drawn into a transparent picture at the screen's pixel ratio; what it inked.
Ink inkOf(QLabel& label, QSize size)
{
    const qreal ratio = label.devicePixelRatioF();
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    label.render(&picture, {}, QRegion(), QWidget::DrawChildren);
    Ink ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0) {
                ++ink.pixels;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

std::string text(const QRectF& rect)
{
    return QStringLiteral("%1x%2 at (%3,%4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
}

class LabelsWhole : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        form = std::make_unique<shell::frmMain>(conversion::germanFormat());
        form->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form->window().native().window(), 5000))
            << "expected the window shown within 5 s";
    }
    static void TearDownTestSuite() { form.reset(); }

    static QLabel* label(const char* name)
    {
        return form->window().native().window().findChild<QLabel*>(QString::fromUtf8(name));
    }

    static std::unique_ptr<shell::frmMain> form;
};

std::unique_ptr<shell::frmMain> LabelsWhole::form;

TEST_P(LabelsWhole, MeasuredInItsFontFitsWhereItIsDrawn)
{
    QLabel* shown = label(GetParam());
    ASSERT_NE(shown, nullptr) << "expected a label named " << GetParam();
    // Where QLabel draws its text, and the text's extent in the label's font on the label's
    // own device, wrapped at that width where the label wraps.
    const QRectF area = shown->contentsRect();
    const QFontMetricsF metrics(shown->font(), shown);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (shown->wordWrap() ? Qt::TextWordWrap : 0);
    const QRectF needed = metrics.boundingRect(
        QRectF(area.topLeft(), QSizeF(shown->wordWrap() ? area.width() : 1e4, 1e4)), flags,
        shown->text());
    EXPECT_TRUE(area.contains(needed))
        << GetParam() << " at " << shown->font().pointSizeF() << " pt, pixel ratio "
        << shown->devicePixelRatioF() << ": the text needs " << text(needed) << ", it is drawn in "
        << text(area);
    EXPECT_TRUE(shown->parentWidget()->rect().contains(shown->geometry()))
        << GetParam() << " stands at " << text(QRectF(shown->geometry()))
        << " beyond its window's client area " << text(QRectF(shown->parentWidget()->rect()));
}

TEST_P(LabelsWhole, DrawnAtThePixelRatioLeavesNothingOut)
{
    QLabel* shown = label(GetParam());
    ASSERT_NE(shown, nullptr) << "expected a label named " << GetParam();
    // The same label, with room to spare to its right (where it does not wrap) and below.
    QLabel unbounded(shown->text());
    unbounded.setFont(shown->font());
    unbounded.setAlignment(shown->alignment());
    unbounded.setWordWrap(shown->wordWrap());
    unbounded.setAttribute(Qt::WA_DontShowOnScreen);
    unbounded.show();
    const QSize room(shown->wordWrap() ? shown->width() : shown->width() + 200,
                     shown->height() + 200);
    unbounded.resize(room);

    const Ink drawn = inkOf(*shown, shown->size());
    const Ink whole = inkOf(unbounded, room);
    ASSERT_GT(whole.pixels, 0) << GetParam() << " draws nothing";
    const QRect inside(QPoint(0, 0), (QSizeF(shown->size()) * shown->devicePixelRatioF()).toSize());
    EXPECT_TRUE(inside.contains(whole.bounds) && drawn.pixels == whole.pixels)
        << GetParam() << " at pixel ratio " << shown->devicePixelRatioF()
        << ": its whole text inks " << whole.pixels << " device pixels over "
        << text(QRectF(whole.bounds)) << ", the label " << drawn.pixels << " within "
        << text(QRectF(inside));
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelsWhole,
                         testing::Values("lblMain", "lblCFM", "lblKubik", "lblInfo", "lblWerte",
                                         "lblInfo2"));

} // namespace
