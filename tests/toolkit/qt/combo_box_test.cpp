// The toolkit's combo box on Qt, alone in a window with a text box and its label: when it
// reports a pick, how the mouse wheel reaches it, and what a screen reader finds in it.
#include "tests/support/window_controls.h"
#include "toolkit/qt/combo_box.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::waitUntil;

class ToolkitComboBox : public testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<toolkit::Window> form;
    QComboBox* list = nullptr;
    QLineEdit* entry = nullptr;
    QLabel* label = nullptr;
    int picks = 0;
    std::string picked;                 // the text part when the last pick was reported
    std::vector<std::string> pickedAll; // the text part at each pick, in turn
};

void ToolkitComboBox::SetUp()
{
    form = std::make_unique<toolkit::Window>("frmTest", "Test", 4000, 2000,
                                             toolkit::Font{"Tahoma", 8.25, false});
    toolkit::TextBox& box = form->addTextBox("txtEntry", {360, 240, 1455, 390});
    toolkit::Label& caption = form->addLabel("lblList", "Gespeicherte Farben", {360, 960, 0, 0},
                                             toolkit::LabelSizing::AutoSize);
    toolkit::ComboBox& combo = form->addComboBox("cmbList", {360, 1200, 3135, 315});
    for (const char* item : {"Rot", "Grün", "Blau"})
        combo.insertItem(combo.native().as<QComboBox>().count(), item);
    combo.setText("Farbe auswählen...");
    caption.setBuddy(combo);
    picks = 0;
    picked.clear();
    pickedAll.clear();
    combo.setClickHandler([this, &combo] {
        ++picks;
        picked = combo.text();
        pickedAll.push_back(picked);
        form->announce(picked);
    });
    form->setTabOrder({&box, &combo});
    entry = &box.native().as<QLineEdit>();
    list = &combo.native().as<QComboBox>();
    label = &caption.native().as<QLabel>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->native().window()));
}

TEST_F(ToolkitComboBox, WheelPicksOnlyInTheFocusedList)
{
    QTest::keyClicks(entry, QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), entry);
    for (int notch = 0; notch < 3; ++notch) {
        testsupport::turnWheel(list, 1);
        testsupport::turnWheel(list->lineEdit(), 1);
    }
    EXPECT_EQ(QApplication::focusWidget(), entry);
    EXPECT_EQ(list->currentText(), QStringLiteral("Farbe auswählen..."));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(entry->text(), QStringLiteral("12"));

    // Once the list has the focus, the wheel steps through it as the arrow keys do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("Rot"));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked, "Rot");
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(picked, "Grün");
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(picks, 3);
    EXPECT_EQ(picked, "Rot");
}

TEST_F(ToolkitComboBox, TypingAnItemTextPicksNothing)
{
    list->setFocus();
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("Blau"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picks, 0);
    // Leaving the text part finishes the edit as well.
    QTest::keyClick(list->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(list->count(), 3);
}

TEST_F(ToolkitComboBox, ScreenReaderNamesTheFocusedList)
{
    // When the list takes the focus, its text part is the focus that a screen reader is told
    // of and announces, by the name of the label that names the list.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list; }))
        << "expected the focus on the list within 5 s, saw it on "
        << testsupport::focusName().toStdString();
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(list)->focusChild();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->object(), list->lineEdit());
    EXPECT_EQ(part->text(QAccessible::Name), QStringLiteral("Gespeicherte Farben"));
    const auto relations = part->relations();
    EXPECT_EQ(relations.size(), 1);
    EXPECT_EQ(relations.front().second, QAccessible::Label);
    EXPECT_EQ(relations.front().first->object(), label);
    // Its text reads, and edits, as any text box's.
    ASSERT_TRUE(part->state().editable);
    QAccessibleTextInterface* text = part->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Farbe auswählen..."));
    EXPECT_EQ(part->text(QAccessible::Value), QStringLiteral("Farbe auswählen..."));
    ASSERT_TRUE(part->editableTextInterface());
    part->editableTextInterface()->replaceText(0, 5, QStringLiteral("Eine"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Eine auswählen..."));
    EXPECT_EQ(picks, 0); // an edit is no pick
}

// One thing the user does to the focused list: a key, as the keyboard sends it to the window
// that has the focus, a click on the arrow, or a click on an item of the open list.
struct Step {
    enum Kind { Key, ClickArrow, ClickItem };
    Kind kind;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int row = -1; // of the item clicked
};

Step key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {Step::Key, key, modifiers};
}

Step clickItem(int row)
{
    return {Step::ClickItem, Qt::Key_unknown, Qt::NoModifier, row};
}

const Step kClickArrow{Step::ClickArrow};

// Steps that pick, from "Farbe auswählen...", and the items that they pick, in turn.
struct PickWay {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> picked;
};

std::ostream& operator<<(std::ostream& out, const PickWay& way)
{
    return out << way.name;
}

// A description change, as a screen reader is told it: "object name: description".
std::vector<std::string>* g_heard = nullptr;

void hear(QAccessibleEvent* event)
{
    if (g_heard && event->type() == QAccessible::DescriptionChanged && event->object())
        if (auto* widget = qobject_cast<QWidget*>(event->object()))
            g_heard->push_back(widget->objectName().toStdString() + ": " +
                               widget->accessibleDescription().toStdString());
}

// Keys as a screen reader's bridge to the accessibility bus passes them on: it holds each key
// press and release back from the widget it was meant for until the reader has seen it, and
// then posts a copy to that widget. The shortcut check that the platform makes first still
// comes at once.
class ReaderBridge final : public QObject {
public:
    ReaderBridge() = default;
    ~ReaderBridge() override
    {
        for (auto& kept : held)
            delete kept.second;
    }
    ReaderBridge(const ReaderBridge&) = delete;
    ReaderBridge& operator=(const ReaderBridge&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        held.push_back(
            {watched, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text(),
                                    key->isAutoRepeat(), static_cast<quint16>(key->count()))});
        QMetaObject::invokeMethod(this, &ReaderBridge::handBack, Qt::QueuedConnection);
        return true;
    }

private:
    void handBack()
    {
        if (held.empty())
            return;
        auto [target, copy] = held.front();
        held.erase(held.begin());
        if (target)
            QCoreApplication::postEvent(target, copy);
        else
            delete copy;
    }

    std::vector<std::pair<QPointer<QObject>, QKeyEvent*>> held;
};

// A way to pick, and whether a screen reader's bridge passes the keys on.
using PickCase = std::tuple<PickWay, bool>;

class PickFromTheList : public ToolkitComboBox, public testing::WithParamInterface<PickCase> {
protected:
    void SetUp() override
    {
        ToolkitComboBox::SetUp();
        list->setObjectName(QStringLiteral("cmbList"));
        list->lineEdit()->setObjectName(QStringLiteral("textPart"));
        g_heard = &heard;
        m_previousHandler = QAccessible::installUpdateHandler(&hear);
        // Qt 6.8 tells a description change whether or not a reader listens; Qt 6.4 only to
        // a platform with a reader, which the offscreen platform is not.
        label->setAccessibleDescription(QStringLiteral("probe"));
        listening = !heard.empty();
        heard.clear();
        if (std::get<bool>(GetParam()))
            qApp->installEventFilter(&m_bridge);
    }

    void TearDown() override
    {
        qApp->removeEventFilter(&m_bridge);
        QAccessible::installUpdateHandler(m_previousHandler);
        g_heard = nullptr;
    }

    void take(const Step& step);

    std::vector<std::string> heard;
    bool listening = false; // whether Qt tells the description changes here

private:
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    ReaderBridge m_bridge;
};

void PickFromTheList::take(const Step& step)
{
    QAbstractItemView* view = list->view();
    switch (step.kind) {
    case Step::Key: {
        QWindow* focused = QGuiApplication::focusWindow();
        ASSERT_TRUE(focused) << "no window has the focus";
        QTest::keyClick(focused, step.key, step.modifiers);
        return;
    }
    case Step::ClickArrow: {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = true;
        const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, list);
        QTest::mouseClick(list, Qt::LeftButton, {}, arrow.center());
        return;
    }
    case Step::ClickItem: {
        ASSERT_TRUE(waitUntil([view] { return view->isVisible(); }))
            << "expected the list open within 5 s, saw it closed";
        const QRect item = view->visualRect(view->model()->index(step.row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        return;
    }
    }
}

// Each pick runs the click handler once, and the window's announcement with it, however the
// list was opened and the item chosen; a screen reader hears of the picked item once.
TEST_P(PickFromTheList, RunsTheClickHandlerOncePerPick)
{
    const PickWay& way = std::get<PickWay>(GetParam());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }))
        << "expected the focus on the list within 5 s, saw it on "
        << testsupport::focusName().toStdString();
    for (const Step& step : way.steps) {
        take(step);
        if (HasFatalFailure())
            return;
    }
    const auto picksDone = static_cast<int>(way.picked.size());
    EXPECT_TRUE(waitUntil([&] {
        return picks >= picksDone && !list->view()->isVisible() && list->hasFocus();
    })) << "expected "
        << picksDone << " picks, the list closed and its focus back within 5 s, saw " << picks
        << " picks, the list " << (list->view()->isVisible() ? "open" : "closed")
        << ", the focus on " << testsupport::focusName().toStdString();
    // What the last key or click left queued, a key handed back among it, and what that set
    // going in turn.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(pickedAll, way.picked);
    EXPECT_EQ(list->currentText().toStdString(), way.picked.back());
    if (!listening)
        return;
    // The same news again comes after an empty description, as a reader passes over a repeat.
    std::vector<std::string> told;
    std::string last;
    for (const std::string& item : way.picked) {
        for (const char* part : {"cmbList: ", "textPart: "}) {
            if (item == last)
                told.push_back(part);
            told.push_back(part + item);
        }
        last = item;
    }
    EXPECT_EQ(heard, told);
}

const PickWay kPickWays[] = {
    // The list opens on its first item.
    PickWay{"AltDownReturn", {key(Qt::Key_Down, Qt::AltModifier), key(Qt::Key_Return)}, {"Rot"}},
    PickWay{"AltDownDownReturn",
            {key(Qt::Key_Down, Qt::AltModifier), key(Qt::Key_Down), key(Qt::Key_Return)},
            {"Grün"}},
    PickWay{"F4DownDownReturn",
            {key(Qt::Key_F4), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Return)},
            {"Blau"}},
    PickWay{"AltDownDownKeypadEnter",
            {key(Qt::Key_Down, Qt::AltModifier), key(Qt::Key_Down),
             key(Qt::Key_Enter, Qt::KeypadModifier)},
            {"Grün"}},
    PickWay{"F4KeypadEnter", {key(Qt::Key_F4), key(Qt::Key_Enter, Qt::KeypadModifier)}, {"Rot"}},
    PickWay{"F4Click", {key(Qt::Key_F4), clickItem(2)}, {"Blau"}},
    PickWay{
        "ArrowClickDownReturn", {kClickArrow, key(Qt::Key_Down), key(Qt::Key_Return)}, {"Grün"}},
    // The same item picked again is a pick as well.
    PickWay{"F4ReturnTwice",
            {key(Qt::Key_F4), key(Qt::Key_Return), key(Qt::Key_F4), key(Qt::Key_Return)},
            {"Rot", "Rot"}},
    // On the closed list each arrow key picks the item it moves to.
    PickWay{"DownOnTheClosedList", {key(Qt::Key_Down)}, {"Rot"}},
    PickWay{"DownDownUpOnTheClosedList",
            {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Up)},
            {"Rot", "Grün", "Rot"}},
    // Return in the text part after a pick finishes no edit that picks again.
    PickWay{"DownReturnOnTheClosedList", {key(Qt::Key_Down), key(Qt::Key_Return)}, {"Rot"}},
};

INSTANTIATE_TEST_SUITE_P(Ways, PickFromTheList,
                         testing::Combine(testing::ValuesIn(kPickWays), testing::Bool()),
                         [](const testing::TestParamInfo<PickCase>& row) {
                             return std::string(std::get<PickWay>(row.param).name) +
                                    (std::get<bool>(row.param) ? "WithAReader" : "");
                         });

} // namespace
