// The toolkit's combo box under the Qt styles Debian offers, at the fan list's 209 x 21 pixels
// and higher: its arrow and frame are drawn in every case, by the application's style where
// that style fits them into the box, and by Fusion where it would draw a flat bar.
#include "toolkit/qt/combo_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace {

struct Case {
    const char* style;
    int height;
    bool ownStyle; // drawn by the application's style, or else by Fusion
};

void PrintTo(const Case& given, std::ostream* out)
{
    *out << given.style << " at " << given.height << " px";
}

const Case kCases[] = {
    {"Fusion", 21, true},        {"Windows", 21, true}, {"Adwaita", 21, false},
    {"Adwaita-Dark", 21, false}, {"Adwaita", 29, true}, {"Adwaita", 28, false},
    {"Adwaita-Dark", 36, true},
};

class ComboBoxStyle : public testing::TestWithParam<Case> {};

TEST_P(ComboBoxStyle, DrawsItsArrowWholeInItsPlace)
{
    const Case& given = GetParam();
    if (!QStyleFactory::keys().contains(QString::fromUtf8(given.style), Qt::CaseInsensitive))
        GTEST_SKIP() << "the style " << given.style << " is not installed";
    QApplication::setStyle(QString::fromUtf8(given.style));
    QWidget window;
    auto* box = new toolkit::qt::ComboBox(&window);
    box->addItem(QStringLiteral("Lüfter auswählen..."));
    box->setGeometry(10, 10, 209, given.height);
    window.resize(240, given.height + 20);
    window.show();

    EXPECT_EQ(box->style() == QApplication::style(), given.ownStyle)
        << "drawn by " << qPrintable(box->style()->name()) << " under "
        << qPrintable(QApplication::style()->name());
    EXPECT_EQ(box->geometry(), QRect(10, 10, 209, given.height)) << "the box left its place";

    // The arrow's part of the box as it is drawn: more than one colour.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = true;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QImage drawn = box->grab().toImage();
    std::set<QRgb> colours;
    for (int y = arrow.top(); y <= arrow.bottom(); ++y)
        for (int x = arrow.left(); x <= arrow.right(); ++x)
            colours.insert(drawn.pixel(x, y));
    EXPECT_GT(colours.size(), 1u) << "the arrow's part, " << arrow.width() << "x" << arrow.height()
                                  << " at its right end, is one flat colour";
}

INSTANTIATE_TEST_SUITE_P(Styles, ComboBoxStyle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& row) {
                             std::string name = row.param.style;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + "_" + std::to_string(row.param.height);
                         });

} // namespace
