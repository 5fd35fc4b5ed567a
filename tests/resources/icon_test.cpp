// The icon's renditions: the 32 px picture in 16 colours, the larger ones the same picture,
// the 48 px one drawn for its size, and the Windows icon's images.
#include "tests/support/window_controls.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QString iconFile(const char* name)
{
    return QStringLiteral(VENTARION_ICON_DIR "/") + QLatin1String(name);
}

TEST(Icon, PngIs32PixelsIn16Colours)
{
    const QImage icon(iconFile("ventarion-32.png"));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0); // transparent around the calculator
}

TEST(Icon, LargerRenditionsAreTheSamePicture)
{
    const QImage small(iconFile("ventarion-32.png"));
    for (const auto& [file, scale] :
         {std::pair{"ventarion-64.png", 2}, std::pair{"ventarion-128.png", 4},
          std::pair{"ventarion-256.png", 8}}) {
        SCOPED_TRACE(file);
        const QImage large(iconFile(file));
        ASSERT_EQ(large.size(), small.size() * scale);
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                ASSERT_EQ(large.pixel(x, y), small.pixel(x / scale, y / scale))
                    << "at (" << x << ", " << y << ")";
    }
}

// Windows shows the group's first image as the program's icon; the others serve Explorer's
// small and large views and the taskbar at high DPI.
TEST(Icon, WindowsIconStartsWith32PixelsAt4Bits)
{
    QFile file(iconFile("ventarion.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    ASSERT_GT(data.size(), 6 + 4 * 16 + 40);
    const auto u8 = [&](int at) { return static_cast<unsigned char>(data[at]); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    EXPECT_EQ(u16(2), quint16(1));     // an icon
    EXPECT_EQ(u16(4), quint16(4));     // four images
    EXPECT_EQ(u8(6), 32);              // width
    EXPECT_EQ(u8(7), 32);              // height
    EXPECT_EQ(u8(8), 16);              // colours
    EXPECT_EQ(u16(6 + 6), quint16(4)); // bits per pixel
    const int image = static_cast<int>(u32(6 + 12));
    EXPECT_EQ(u16(image + 14), quint16(4));
    EXPECT_EQ(u32(6 + 8), quint32(40 + 16 * 4 + 32 * 16 + 32 * 4));

    // Then 16, 48 and 256 px (written as 0) in 32-bit colour, each inside the file.
    const int sizes[] = {16, 48, 0};
    for (int i = 1; i < 4; ++i) {
        const int entry = 6 + 16 * i;
        EXPECT_EQ(u8(entry), sizes[i - 1]);
        EXPECT_EQ(u8(entry + 1), sizes[i - 1]);
        EXPECT_EQ(u16(entry + 6), quint16(32));
        EXPECT_LE(qint64(u32(entry + 12)) + u32(entry + 8), data.size());
    }
}

// 48 px, the icon theme's smallest required size, is no whole multiple of 32: it has its own
// grid, in the 32 px icon's colours alone, with no tone between two of them.
TEST(Icon, Icon48IsDrawnForItsSizeInTheSameColours)
{
    const QImage small(iconFile("ventarion-32.png"));
    const QImage icon(iconFile("ventarion-48.png"));
    EXPECT_EQ(icon.size(), QSize(48, 48));
    QSet<QRgb> palette;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            palette.insert(small.pixel(x, y));
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_TRUE(palette.contains(icon.pixel(x, y)))
                << qPrintable(QStringLiteral("(%1, %2) is #%3, not a colour of the 32 px icon")
                                  .arg(x)
                                  .arg(y)
                                  .arg(icon.pixel(x, y), 8, 16, QLatin1Char('0')));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);

    // Drawn, not scaled by 1.5: the outline is one pixel wide on every side, as in the
    // 32 px picture, where a scale would double every other line.
    const QRgb outline = small.pixel(16, 1);
    for (int line = 0; line < 48; ++line)
        for (const bool across : {true, false}) {
            const auto at = [&](int i) {
                return across ? icon.pixel(i, line) : icon.pixel(line, i);
            };
            int first = 0;
            while (first < 48 && qAlpha(at(first)) == 0)
                ++first;
            int last = 47;
            while (last > first && qAlpha(at(last)) == 0)
                --last;
            if (first >= 47 || (at(first + 1) == outline && at(first + 2) == outline))
                continue; // clear, or along the outline's own top or bottom
            ASSERT_TRUE(at(first) == outline && at(first + 1) != outline && at(last) == outline &&
                        at(last - 1) != outline)
                << qPrintable(
                       QStringLiteral("%1 %2: expected a one-pixel outline #%3 at both ends, "
                                      "saw #%4 #%5 ... #%6 #%7")
                           .arg(across ? "row" : "column")
                           .arg(line)
                           .arg(outline, 8, 16)
                           .arg(at(first), 8, 16)
                           .arg(at(first + 1), 8, 16)
                           .arg(at(last - 1), 8, 16)
                           .arg(at(last), 8, 16));
        }
}

} // namespace
