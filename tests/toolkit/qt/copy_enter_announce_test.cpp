// The toolkit's controls on Qt, in a window with an entry box, a disabled result box, two
// buttons, the first of which copies the result, and a combo box: where Enter goes, which keys
// copy, the menu of a disabled box, and how long a description lent to a control for an
// announcement holds.
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/lent_descriptions.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kDeadlineMs = 5000;
constexpr std::int16_t kEnter = 13;

const char* const kGoDescription = "Rechnet die Eingabe um";

// Key presses that reach the window past its controls.
class KeysPassedOn : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++count;
        return false;
    }
    int count = 0;
};

class ToolkitControls : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<toolkit::Window>("frmTest", "Test", 5000, 2000,
                                                 toolkit::Font{"Tahoma", 8.25, false});
        toolkit::TextBox& entryBox = form->addTextBox("txtEntry", {360, 240, 1455, 390});
        toolkit::TextBox& resultBox = form->addTextBox("txtResult", {2040, 240, 1455, 390});
        toolkit::CommandButton& go = form->addCommandButton("cmdGo", "Los", {3720, 240, 1000, 495});
        toolkit::CommandButton& other =
            form->addCommandButton("cmdOther", "Weiter", {3720, 840, 1000, 495});
        toolkit::ComboBox& combo = form->addComboBox("cmbList", {360, 840, 3135, 315});
        for (const char* item : {"Rot", "Grün", "Blau"})
            combo.insertItem(combo.native().as<QComboBox>().count(), item);
        entryBox.setText("12");
        entryBox.setKeyPressHandler([this](std::int16_t& KeyAscii) {
            codes.push_back(KeyAscii);
            if (KeyAscii == kEnter)
                KeyAscii = enterBecomes;
        });
        resultBox.setText("2,096296E+08");
        resultBox.setEnabled(false);
        go.setAccessibleDescription(kGoDescription);
        go.setCopySource(resultBox);
        form->setTabOrder({&entryBox, &go, &other, &combo});
        entry = &entryBox.native().as<QLineEdit>();
        result = &resultBox.native().as<QLineEdit>();
        window = &form->native().window();
        goButton = &go.native().as<QPushButton>();
        otherButton = &other.native().as<QPushButton>();
        list = &combo.native().as<QComboBox>();
        entryBox.focusWithTextSelected();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    }

    void TearDown() override { form.reset(); }

    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // Descriptions lent as the window lends them, each change told into `told`.
    std::unique_ptr<toolkit::qt::LentDescriptions> lending()
    {
        return std::make_unique<toolkit::qt::LentDescriptions>([this](QWidget& widget) {
            told.push_back(widget.objectName().toStdString() + ": " +
                           widget.accessibleDescription().toStdString());
        });
    }

    // A right click on the control, through the window as the platform delivers it; the menu
    // that opens, if any.
    QMenu* rightClick(QWidget* control)
    {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                          control->mapTo(window, control->rect().center()));
        QMenu* menu = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
            kDeadlineMs);
        return opened ? menu : nullptr;
    }

    std::unique_ptr<toolkit::Window> form;
    QMainWindow* window = nullptr;
    QLineEdit* entry = nullptr;
    QLineEdit* result = nullptr;
    QPushButton* goButton = nullptr;
    QPushButton* otherButton = nullptr;
    QComboBox* list = nullptr;
    std::vector<std::int16_t> codes; // that the entry's handler received
    std::vector<std::string> told;   // "name: description", as lent descriptions changed
    std::int16_t enterBecomes = kEnter;
};

struct EnterPress {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int16_t becomes; // what the handler makes of it
};

std::ostream& operator<<(std::ostream& out, const EnterPress& press)
{
    return out << press.name;
}

class EnterKey : public ToolkitControls, public testing::WithParamInterface<EnterPress> {};

// Neither typed nor handed on to the window: whatever the handler does, the line edit never
// sees it, and so reports no return press that a window's default button would take.
TEST_P(EnterKey, GoesToTheHandlerAloneAsThirteen)
{
    enterBecomes = GetParam().becomes;
    KeysPassedOn passedOn;
    window->installEventFilter(&passedOn);
    window->centralWidget()->installEventFilter(&passedOn);
    int returnPresses = 0;
    QObject::connect(entry, &QLineEdit::returnPressed, entry, [&] { ++returnPresses; });
    entry->setCursorPosition(2);
    QTest::keyClick(entry, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(codes, std::vector<std::int16_t>{kEnter});
    EXPECT_EQ(entry->text(), QStringLiteral("12"));
    EXPECT_EQ(returnPresses, 0);
    EXPECT_EQ(passedOn.count, 0) << "Enter went on to the window";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterKey,
    testing::Values(EnterPress{"ReturnKept", Qt::Key_Return, Qt::NoModifier, kEnter},
                    EnterPress{"KeypadEnterKept", Qt::Key_Enter, Qt::KeypadModifier, kEnter},
                    EnterPress{"ReturnTurnedIntoADigit", Qt::Key_Return, Qt::NoModifier, '5'},
                    EnterPress{"KeypadEnterDiscarded", Qt::Key_Enter, Qt::KeypadModifier, 0}),
    [](const testing::TestParamInfo<EnterPress>& row) { return std::string(row.param.name); });

struct ButtonKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool copies;
};

std::ostream& operator<<(std::ostream& out, const ButtonKey& press)
{
    return out << press.name;
}

class KeyOnTheButton : public ToolkitControls, public testing::WithParamInterface<ButtonKey> {};

TEST_P(KeyOnTheButton, CopiesTheResultOnlyForStrgCAndStrgEinfg)
{
    goButton->setFocus(Qt::TabFocusReason);
    int clicks = 0;
    QObject::connect(goButton, &QPushButton::clicked, goButton, [&] { ++clicks; });
    QTest::keyClick(goButton, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(clipboard(),
              GetParam().copies ? QStringLiteral("2,096296E+08") : QStringLiteral("vorher"));
    EXPECT_EQ(clicks, 0);
    // A button that was given no box copies nothing.
    otherButton->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(otherButton, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(clipboard(), QStringLiteral("vorher"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOnTheButton,
    testing::Values(ButtonKey{"StrgC", Qt::Key_C, Qt::ControlModifier, true},
                    ButtonKey{"StrgEinfg", Qt::Key_Insert, Qt::ControlModifier, true},
                    ButtonKey{"StrgEinfgOnTheKeypad", Qt::Key_Insert,
                              Qt::ControlModifier | Qt::KeypadModifier, true},
                    ButtonKey{"StrgX", Qt::Key_X, Qt::ControlModifier, false},
                    ButtonKey{"StrgV", Qt::Key_V, Qt::ControlModifier, false},
                    ButtonKey{"UmschaltEinfg", Qt::Key_Insert, Qt::ShiftModifier, false},
                    ButtonKey{"StrgUmschaltC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
                              false},
                    ButtonKey{"C", Qt::Key_C, Qt::NoModifier, false}),
    [](const testing::TestParamInfo<ButtonKey>& row) { return std::string(row.param.name); });

TEST_F(ToolkitControls, ADisabledBoxOffersOnlyKopierenAnEnabledOneItsEditMenu)
{
    QMenu* menu = rightClick(result);
    ASSERT_TRUE(menu) << "no menu opened on the disabled box";
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("&Kopieren"));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(result->hasFocus());
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_EQ(clipboard(), QStringLiteral("2,096296E+08"));

    result->setEnabled(true);
    menu = rightClick(result);
    ASSERT_TRUE(menu) << "no menu opened on the enabled box";
    EXPECT_GT(menu->actions().size(), 1) << "the enabled box lost its edit menu";
    menu->close();
}

// A lent description holds while the focus stays in its control, or leaves the program, and
// is given back once the focus has moved on: a reader hears of the new focus first, which Qt
// tells it while it moves the focus.
TEST_F(ToolkitControls, ALentDescriptionHoldsUntilTheFocusHasLeftTheControl)
{
    const auto lender = lending();
    auto& lent = *lender;
    goButton->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return goButton->hasFocus(); }, kDeadlineMs));
    lent.lend(*goButton, *goButton, QStringLiteral("170 m³/h"));
    lent.lend(*goButton, *goButton, QStringLiteral("170 m³/h"));
    EXPECT_EQ(told, (std::vector<std::string>{"cmdGo: 170 m³/h", "cmdGo: ", "cmdGo: 170 m³/h"}));

    told.clear();
    QWindow elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{}) << "given back as the program lost the focus";
    EXPECT_EQ(goButton->accessibleDescription(), QStringLiteral("170 m³/h"));

    QTest::keyClick(goButton, Qt::Key_Tab);
    ASSERT_TRUE(otherButton->hasFocus());
    EXPECT_EQ(told, std::vector<std::string>{}) << "given back while the focus moved";
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{std::string("cmdGo: ") + kGoDescription});

    told.clear();
    QTest::keyClick(otherButton, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{}) << "given back twice";
}

// Lent to a part of a control, the combo box's text part, it holds while the focus moves
// within the control and into the list it opens.
TEST_F(ToolkitControls, ALentDescriptionHoldsInTheControlsOwnPopup)
{
    const auto lender = lending();
    auto& lent = *lender;
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, kDeadlineMs));
    list->lineEdit()->setObjectName(QStringLiteral("textPart"));
    lent.lend(*list->lineEdit(), *list, QStringLiteral("68 m³/h, 40 CFM"));
    told.clear();
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, kDeadlineMs));
    QCoreApplication::processEvents();
    list->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }, kDeadlineMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{}) << "given back while the list was open";

    otherButton->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{"textPart: "});
}

} // namespace
