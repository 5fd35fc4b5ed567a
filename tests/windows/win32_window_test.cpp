// What only the Win32 window has, beside the behaviour that both toolkits share
// (frm_main_behaviour_test.cpp): the fan list's text part as a screen reader finds it, the
// installer's mutex, a change of DPI, a paste of several lines and one from a clipboard
// owner that never answers, the entry boxes' edit menu, Enter in an entry box, copying a
// result and the About box, and a control's own description once the focus left it.
#include "tests/windows/win32_window_driver.h"
#include "toolkit/common/paste.h"

#include "presets/fan_presets.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using toolkit::win32::utf8;
using toolkit::win32::wide;

// Opens a new window with the German number format before each test. GoogleTest builds a new
// fixture for every test, so box texts and undo state start over; the clipboard belongs to the
// whole session and does not, so tests that paste fill it first.
class Win32Window : public ::testing::Test {
protected:
    void SetUp() override { driver.open(conversion::germanFormat()); }

    testsupport::Win32WindowDriver driver;
};

TEST_F(Win32Window, FanListsTextPartIsNamedLikeTheList)
{
    // The fan list's focused part is its text part, which is named like the list.
    HWND list = driver.control("cmbLüfter");
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(list, &parts));
    driver.click("cmbLüfter");
    driver.press(testsupport::Key::Escape);
    SetFocus(list);
    driver.settle();
    EXPECT_EQ(GetFocus(), parts.hwndItem);
    EXPECT_EQ(testsupport::accessibleText(parts.hwndItem, false),
              driver.accessibleName("cmbLüfter"));
}

TEST_F(Win32Window, HoldsTheMutexThatTellsTheInstallerItRuns)
{
    // OpenMutexW never creates a mutex, so a handle proves that one already exists in this
    // session.
    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\" VENTARION_APP_ID);
    EXPECT_NE(running, nullptr) << "no mutex Local\\" VENTARION_APP_ID;
    if (running)
        CloseHandle(running);
}

TEST_F(Win32Window, LaysItselfOutAgainAtAnotherDpi)
{
    HWND window = driver.window().hwnd;
    const UINT dpi = toolkit::win32::dpiOf(window);
    RECT frame;
    GetWindowRect(window, &frame);
    // As Windows tells a per-monitor aware window that moved to a screen of 1.5 times the DPI.
    const UINT larger = dpi * 3 / 2;
    // The suggested rectangle is the old, unscaled frame, so the sizes expected below can only
    // come from the window's own layout. At 96 dpi before, larger is 144, and 5580 by 4500 twips
    // become 558 by 450 pixels.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(larger, larger),
                 reinterpret_cast<LPARAM>(&frame));
    driver.settle();
    RECT client;
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, toolkit::win32::twipsToPixels(5580, larger), 1);
    EXPECT_NEAR(client.bottom, toolkit::win32::twipsToPixels(4500, larger), 1);
    RECT entry;
    GetWindowRect(driver.control("txtCFM"), &entry);
    // Turns the screen rectangle into client coordinates, treating it as two points.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&entry), 2);
    EXPECT_NEAR(entry.left, toolkit::win32::twipsToPixels(360, larger), 1);
    EXPECT_NEAR(entry.top, toolkit::win32::twipsToPixels(1440, larger), 1);
    // 1455 twips at 144 dpi are 145.5 pixels, hence the tolerance of one.
    EXPECT_NEAR(entry.right - entry.left, toolkit::win32::twipsToPixels(1455, larger), 1);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(driver.control("txtCFM"), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // At 144 dpi this is 22.5 + 0.5, cut to 23, so the height is -23.
    EXPECT_EQ(font.lfHeight, -static_cast<LONG>(11.25 * larger / 72.0 + 0.5))
        << "Tahoma 11.25 pt at " << larger << " dpi";
}

// Takes the clipboard with a promise of text that it never keeps: its thread stops
// answering window messages.
DWORD WINAPI deafOwner(void* ready)
{
    HWND owner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (OpenClipboard(owner)) {
        // Makes the window that opened the clipboard its owner, so that the request to render the
        // text is sent to this thread.
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, nullptr); // rendered on request: never
        CloseClipboard();
    }
    SetEvent(static_cast<HANDLE>(ready));
    // Sleeping handles no messages, so the render request stays unanswered. The thread never
    // returns by itself; the test ends it.
    Sleep(INFINITE);
    return 0;
}

TEST_F(Win32Window, PasteTakesTheFirstLine)
{
    driver.paste("txtCFM", "-1.234.567,5\r\nzweite Zeile");
    EXPECT_EQ(driver.text("txtCFM"), "-1.234.567,5");
}

TEST_F(Win32Window, PasteFromAClipboardOwnerThatNeverAnswersGivesUpAtItsDeadline)
{
    // The owner gets the deadline, no less (the tick counts in steps of about 16 ms), and the
    // window answers again soon after it.
    const auto deadline = static_cast<ULONGLONG>(toolkit::common::kPasteDeadline.count());
    const ULONGLONG earliest = deadline - 20;
    const ULONGLONG latest = deadline + 1000;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE owner = CreateThread(nullptr, 0, deafOwner, ready, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 5000), WAIT_OBJECT_0);
    driver.type("txtCFM", "\b12");
    const ULONGLONG started = GetTickCount64();
    driver.key(VK_INSERT, {VK_SHIFT});
    const ULONGLONG waited = GetTickCount64() - started;
    EXPECT_GE(waited, earliest) << "the paste gave up after " << waited << " ms";
    EXPECT_LE(waited, latest) << "the window answered again after " << waited << " ms";
    EXPECT_EQ(driver.text("txtCFM"), "12") << "the paste inserts nothing";
    // The fan list's text part alike.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(driver.control("cmbLüfter"), &parts));
    SetFocus(parts.hwndItem);
    const ULONGLONG listStarted = GetTickCount64();
    driver.key(VK_INSERT, {VK_SHIFT});
    const ULONGLONG listWaited = GetTickCount64() - listStarted;
    EXPECT_GE(listWaited, earliest) << "the paste gave up after " << listWaited << " ms";
    EXPECT_LE(listWaited, latest) << "the window answered again after " << listWaited << " ms";
    EXPECT_EQ(driver.text("cmbLüfter"), "Lüfter auswählen...");
    TerminateThread(owner, 0);
    CloseHandle(owner);
    CloseHandle(ready);
}

// What the open edit menu offers, "|" after each entry and "-" before a grey one; then it
// picks "Alles &markieren". Runs on a timer inside the menu's own loop.
std::wstring menuSeen;

void CALLBACK readEditMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32768 is the window class of menus. Until one is visible the timer keeps running and the
    // next tick looks again.
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup))
        return;
    // Stopped first, so that no later tick appends the entries a second time.
    KillTimer(nullptr, timer);
    auto* menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(item), text, 64, MF_BYPOSITION);
        if (!*text)
            continue; // a separator
        const bool grey = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_GRAYED;
        menuSeen += std::wstring(grey ? L"-" : L"") + text + L"|";
    }
    // Posted, not sent, so the menu's loop receives the access key after this callback has
    // returned.
    if (menuSeen.find(L"Alles &markieren|") != std::wstring::npos)
        PostMessageW(popup, WM_CHAR, L'm', 0);
    else
        EndMenu(); // some other menu: closed, for the test to say what it offered
}

TEST_F(Win32Window, EntryBoxesHaveTheirEditMenuInGerman)
{
    // With text on the clipboard, "&Einfügen" is offered in both cases.
    ASSERT_TRUE(testsupport::putOnClipboard(L"7"));
    driver.type("txtCFM", "\b12");
    struct Case {
        const char* box;
        const char* offered;
    };
    const Case cases[] = {
        // Typed into, nothing selected.
        {"txtCFM", "&Rückgängig|-&Ausschneiden|-&Kopieren|&Einfügen|-&Löschen|Alles &markieren|"},
        // As the window opened: nothing to undo.
        {"txtKubik",
         "-&Rückgängig|-&Ausschneiden|-&Kopieren|&Einfügen|-&Löschen|Alles &markieren|"},
    };
    for (const Case& tried : cases) {
        HWND box = driver.control(tried.box);
        menuSeen.clear();
        // Must start before the menu opens: the SendMessageW below returns only when the menu has
        // closed, and until then only this timer can act on it.
        SetTimer(nullptr, 0, 20, readEditMenu);
        // As the keyboard's menu key asks for it.
        SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), -1);
        EXPECT_EQ(utf8(menuSeen), tried.offered) << tried.box;
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end - start, static_cast<DWORD>(GetWindowTextLengthW(box)))
            << tried.box << ": \"Alles markieren\" selects the whole text";
    }
}

// The first character's place in an EDIT window, from its left margin, which follows its
// font: below 0 where the window scrolled it out of view.
int firstCharacterX(HWND edit)
{
    const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0))) -
           static_cast<int>(LOWORD(margins));
}

// With Windows' own Tahoma Bold, nine digits are wider than an entry box in its own font and
// fit it once the font is smaller: the box scrolled while they did not fit. The prefix draws
// bold from the regular face, whose digits fit at once, so the test brings the bold face
// along for its own process.
class Win32WindowWithTahomaBold : public Win32Window {
protected:
    void SetUp() override
    {
        if (AddFontResourceExW(wide(VENTARION_TAHOMA_BOLD).c_str(), FR_PRIVATE, nullptr) == 0)
            GTEST_SKIP() << "no Tahoma Bold at " << VENTARION_TAHOMA_BOLD;
        added = true;
        Win32Window::SetUp();
    }
    void TearDown() override
    {
        if (added)
            RemoveFontResourceExW(wide(VENTARION_TAHOMA_BOLD).c_str(), FR_PRIVATE, nullptr);
    }

    void atDpi(UINT dpi)
    {
        HWND window = driver.window().hwnd;
        RECT frame;
        GetWindowRect(window, &frame);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        driver.settle();
    }

    bool added = false;
};

TEST_F(Win32WindowWithTahomaBold, EntriesAndFanNamesShowFromTheirFirstCharacter)
{
    HWND cfm = driver.control("txtCFM");
    HWND kubik = driver.control("txtKubik");
    HWND list = driver.control("cmbLüfter");
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(list, &parts));
    HWND part = parts.hwndItem;
    std::string_view longest;
    for (const auto& fan : presets::kFanPresets)
        if (fan.listText.size() > longest.size())
            longest = fan.listText;

    for (const UINT dpi : {96u, 120u, 144u}) {
        atDpi(dpi);
        // Where the first character stands in a text that fits from the start.
        driver.type("txtCFM", "0");
        driver.type("txtKubik", "0");
        SetWindowTextW(list, L"Lüfter auswählen...");
        const int entryStart = firstCharacterX(cfm);
        const int partStart = firstCharacterX(part);
        const auto expectFromStart = [&](HWND edit, int start, const char* after) {
            EXPECT_EQ(firstCharacterX(edit), start)
                << "at " << dpi << " dpi after " << after << ", \""
                << utf8(toolkit::win32::windowText(edit)) << "\" has its first character at "
                << firstCharacterX(edit) << " instead of " << start;
        };

        // At 96 dpi the nine digits fit the box's own font; from 120 dpi on they fit only a
        // smaller one. The pasted text is wider than the box in its own font at every dpi.
        driver.type("txtCFM", "123456789");
        expectFromStart(cfm, entryStart, "typing nine digits");
        driver.press(testsupport::Key::Tab);
        expectFromStart(cfm, entryStart, "Tab");
        driver.click("cmdCFM");
        expectFromStart(cfm, entryStart, "Berechne");

        ASSERT_TRUE(testsupport::putOnClipboard(L"1.234.567,5"));
        driver.type("txtKubik", "\b");
        driver.key(VK_INSERT, {VK_SHIFT});
        ASSERT_EQ(driver.text("txtKubik"), "1.234.567,5");
        expectFromStart(kubik, entryStart, "a paste");

        // The longest name picked with the keyboard: F4 opens the list, Enter picks.
        SetFocus(part);
        driver.key(VK_F4);
        SendMessageW(
            list, CB_SETCURSEL,
            static_cast<WPARAM>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(wide(longest).c_str()))),
            0);
        driver.key(VK_RETURN);
        ASSERT_EQ(driver.text("cmbLüfter"), longest);
        expectFromStart(part, partStart, "picking the longest fan name");
        expectFromStart(cfm, entryStart, "the pick");
        driver.press(testsupport::Key::Tab);
        driver.press(testsupport::Key::ShiftTab);
        expectFromStart(part, partStart, "Tab away and back");
        SetWindowTextW(list, L"Lüfter auswählen...");
        driver.pickFan(longest);
        expectFromStart(part, partStart, "picking the longest fan name with the mouse");
    }
}

// What a screen reader hears of the window: each description change, with the description
// that the control's accessible object then gives.
std::vector<std::pair<HWND, std::wstring>> heardDescriptions;

void CALLBACK heardDescription(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD)
{
    IAccessible* accessible = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, &accessible, &which)))
        return;
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accDescription(which, &text)) && text)
        heardDescriptions.emplace_back(window, text);
    SysFreeString(text);
    accessible->Release();
}

LONG accessibleState(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          toolkit::win32::kAccessibleId,
                                          reinterpret_cast<void**>(&object))))
        return -1;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state;
    VariantInit(&state);
    const HRESULT result = object->get_accState(self, &state);
    object->Release();
    return SUCCEEDED(result) && state.vt == VT_I4 ? state.lVal : -1;
}

TEST_F(Win32Window, ScreenReaderHearsTheResultAfterBerechneAndAPickByKeyboard)
{
    heardDescriptions.clear();
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                        heardDescription, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const auto heard = [this](HWND from, const std::wstring& said) {
        driver.settle();
        for (const auto& [window, text] : heardDescriptions)
            if (window == from && text == said)
                return std::wstring();
        std::wstring all;
        for (const auto& [window, text] : heardDescriptions)
            all += L"\"" + text + L"\" ";
        return L"expected \"" + said + L"\", heard " + (all.empty() ? L"nothing" : all);
    };

    // From the entry over the other entry to Berechne, which Space presses.
    driver.type("txtCFM", "100");
    driver.press(testsupport::Key::Tab);
    driver.press(testsupport::Key::Tab);
    ASSERT_EQ(driver.focus(), "cmdCFM");
    driver.key(VK_SPACE);
    ASSERT_EQ(driver.text("txtCFM2"), "170");
    std::wstring fault = heard(driver.control("cmdCFM"), L"170 m³/h");
    EXPECT_TRUE(fault.empty()) << "after Berechne by keyboard: " << utf8(fault);
    heardDescriptions.clear();
    driver.key(VK_SPACE);
    fault = heard(driver.control("cmdCFM"), L"170 m³/h");
    EXPECT_TRUE(fault.empty()) << "after Berechne a second time: " << utf8(fault);

    // On over cmdKubik to the fan list; F4 opens it, Enter picks.
    heardDescriptions.clear();
    driver.press(testsupport::Key::Tab);
    driver.press(testsupport::Key::Tab);
    ASSERT_EQ(driver.focus(), "cmbLüfter");
    HWND list = driver.control("cmbLüfter");
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(list, &parts));
    driver.key(VK_F4);
    SendMessageW(
        list, CB_SETCURSEL,
        static_cast<WPARAM>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"Papst Lüfter 8412/12 80mm"))),
        0);
    driver.key(VK_RETURN);
    ASSERT_EQ(driver.text("txtCFM2"), "70");
    fault = heard(parts.hwndItem, L"70 m³/h, 41 CFM");
    EXPECT_TRUE(fault.empty()) << "after a pick by keyboard: " << utf8(fault);
    UnhookWinEvent(hook);

    // The result boxes are read, not edited.
    for (const char* box : {"txtCFM2", "txtKubik2"}) {
        const LONG state = accessibleState(driver.control(box));
        EXPECT_TRUE(state != -1 && (state & STATE_SYSTEM_READONLY) &&
                    (state & STATE_SYSTEM_UNAVAILABLE) && !(state & STATE_SYSTEM_FOCUSABLE))
            << box << ": accessible state 0x" << std::hex << state;
    }
}

// A way to pick a fan from the focused list, from "Lüfter auswählen...": keys, each with the
// key held with it (0 for none) and whether it is the keypad's, then, if named, a click on a fan.
struct WinKey {
    UINT key;
    BYTE held;
    bool extended;
};

struct WinPickWay {
    const char* name;
    std::vector<WinKey> keys;
    const char* clicked; // the fan that the mouse picks, or none
};

// Each pick runs the list's click handler once: its announcement is heard once, however the
// list was opened and the fan chosen.
TEST_F(Win32Window, EachPickFromTheFanListIsAnnouncedOnce)
{
    const WinKey f4{VK_F4, 0, false}, altDown{VK_DOWN, VK_MENU, false}, down{VK_DOWN, 0, false},
        enter{VK_RETURN, 0, false}, keypadEnter{VK_RETURN, 0, true};
    const WinPickWay ways[] = {
        {"F4, Down, Enter", {f4, down, enter}, nullptr},
        {"Alt+Down, Down, Down, Enter", {altDown, down, down, enter}, nullptr},
        {"F4, Down, the keypad's Enter", {f4, down, keypadEnter}, nullptr},
        {"Down on the closed list", {down}, nullptr},
        {"the mouse", {}, "Papst Lüfter 8412/12 80mm"},
    };
    HWND list = driver.control("cmbLüfter");
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(list, &parts));
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                        heardDescription, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    for (const WinPickWay& way : ways) {
        SCOPED_TRACE(way.name);
        SetWindowTextW(list, L"Lüfter auswählen...");
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetFocus(parts.hwndItem);
        driver.settle();
        heardDescriptions.clear();
        for (const WinKey& key : way.keys) {
            if (key.held)
                driver.key(key.key, {key.held}, key.extended);
            else
                driver.key(key.key, {}, key.extended);
        }
        if (way.clicked)
            driver.pickFan(way.clicked);
        driver.settle();
        const std::string picked = driver.text("cmbLüfter");
        const presets::FanPreset* fan = presets::findPreset(picked);
        ASSERT_NE(fan, nullptr) << "expected a fan picked, the list reads \"" << picked << '"';
        std::vector<std::wstring> told;
        for (const auto& [window, text] : heardDescriptions)
            if (window == parts.hwndItem)
                told.push_back(text);
        EXPECT_EQ(told.size(), 1U) << "expected the pick of \"" << picked << "\" told once, heard "
                                   << told.size() << " times";
    }
    UnhookWinEvent(hook);
}

TEST_F(Win32Window, ResultBoxesDrawInTheSystemsOwnDisabledColours)
{
    // Drawn into a bitmap of the test's own, as the box paints itself.
    driver.type("txtCFM", "100");
    driver.click("cmdCFM");
    HWND box = driver.control("txtCFM2");
    RECT client;
    GetClientRect(box, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ before = SelectObject(dc, bitmap);
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    const auto* pixel = static_cast<const DWORD*>(bits);
    const auto count =
        static_cast<std::size_t>(client.right) * static_cast<std::size_t>(client.bottom);
    const auto rgb = [](COLORREF colour) {
        return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    };
    const auto grey = static_cast<DWORD>(rgb(GetSysColor(COLOR_GRAYTEXT)));
    // The darkest pixel is the text's own colour: never one lighter than the system's grey.
    const auto luma = [](DWORD p) {
        return 2 * ((p >> 16) & 0xff) + 7 * ((p >> 8) & 0xff) + (p & 0xff);
    };
    DWORD darkest = 0xffffff;
    for (std::size_t i = 0; i < count; ++i)
        if (luma(pixel[i] & 0xffffff) < luma(darkest))
            darkest = pixel[i] & 0xffffff;
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_LE(luma(darkest), luma(grey)) << std::hex << "the result drawn 0x" << darkest
                                         << ", lighter than the system's grey text 0x" << grey;
}

TEST_F(Win32Window, LongPasteKeepsTheFontAndTheWindowAnswering)
{
    // 100 KB of digits: no size makes them fit, so the box keeps its font; a new one had the
    // EDIT window lay the whole line out again, twice, for seconds under Wine.
    ASSERT_TRUE(testsupport::putOnClipboard(std::wstring(100 * 1024, L'7')));
    HWND box = driver.control("txtCFM");
    driver.type("txtCFM", "\b");
    const auto font = SendMessageW(box, WM_GETFONT, 0, 0);
    const ULONGLONG started = GetTickCount64();
    driver.key(VK_INSERT, {VK_SHIFT});
    const ULONGLONG waited = GetTickCount64() - started;
    EXPECT_EQ(SendMessageW(box, WM_GETFONT, 0, 0), font) << "the paste gave the box a new font";
    EXPECT_EQ(GetWindowTextLengthW(box), toolkit::kTextBoxCapacity)
        << "the box holds as much of the paste as it can";
    EXPECT_LE(waited, 1000u) << "the window answered again after " << waited << " ms";
}

} // namespace

namespace {

template <typename Kind>
Kind& controlNamed(testsupport::Win32WindowDriver& driver, std::string_view name)
{
    for (const auto& control : driver.window().controls)
        if (control->name() == name)
            if (auto* kind = dynamic_cast<Kind*>(control.get()))
                return *kind;
    throw std::invalid_argument("no control " + std::string(name));
}

TEST_F(Win32Window, EnterReachesTheKeyPressHandlerAndNeverTheBox)
{
    std::vector<int> codes;
    controlNamed<toolkit::TextBox>(driver, "txtCFM").setKeyPressHandler([&](std::int16_t& code) {
        codes.push_back(code); // 13 passed on as it came, and still kept out of the box
    });
    struct Case {
        const char* name;
        bool extended;
    };
    for (const Case& tried : {Case{"Enter", false}, Case{"the keypad's Enter", true}}) {
        driver.type("txtCFM", "\b");
        codes.clear();
        driver.key(VK_RETURN, {}, tried.extended);
        EXPECT_EQ(codes, std::vector<int>{13}) << tried.name << ": the codes the handler saw";
        EXPECT_EQ(driver.text("txtCFM"), "") << tried.name << " reached the box";
        EXPECT_EQ(driver.focus(), "txtCFM") << tried.name << " moved the focus";
        EXPECT_FALSE(driver.messageWaiting()) << tried.name;
    }
}

TEST_F(Win32Window, ResultCopiesByItsMenuAndItsButtonsKeys)
{
    auto& button = controlNamed<toolkit::CommandButton>(driver, "cmdCFM");
    button.setCopySource(controlNamed<toolkit::TextBox>(driver, "txtCFM2"));
    driver.type("txtCFM", "100");
    driver.click("cmdCFM");
    ASSERT_EQ(driver.text("txtCFM2"), "170");
    struct Case {
        const char* how;
        std::function<bool()> copy;
    };
    const Case cases[] = {
        {"Kopieren in the result box's menu", [&] { return driver.copyByContextMenu("txtCFM2"); }},
        {"Strg+C on Berechne",
         [&] {
             SetFocus(driver.control("cmdCFM"));
             driver.key('C', {VK_CONTROL});
             return true;
         }},
        {"Strg+Einfg on Berechne",
         [&] {
             SetFocus(driver.control("cmdCFM"));
             driver.key(VK_INSERT, {VK_CONTROL});
             return true;
         }},
    };
    for (const Case& tried : cases) {
        ASSERT_TRUE(testsupport::putOnClipboard(L"vorher"));
        EXPECT_TRUE(tried.copy()) << tried.how << ": no menu with \"Kopieren\" opened";
        EXPECT_EQ(driver.clipboardText(), "170") << tried.how;
    }
    // Strg+C in an entry box stays the filter's: nothing is copied.
    ASSERT_TRUE(testsupport::putOnClipboard(L"vorher"));
    driver.type("txtCFM", "12");
    SendMessageW(driver.control("txtCFM"), EM_SETSEL, 0, -1);
    driver.key('C', {VK_CONTROL});
    EXPECT_EQ(driver.clipboardText(), "vorher") << "Strg+C in txtCFM";
}

TEST_F(Win32Window, AboutBoxCopiesItsTextAsWindowsOwnMessageBox)
{
    // Title, text and buttons between rules, as Windows' own message boxes copy them.
    const std::string rule = "---------------------------\r\n";
    const std::string expected = rule + "About\r\n" + rule +
                                 VENTARION_COMPANY "\r\nAutor: " VENTARION_AUTHOR
                                                   "\r\nE-Mail: " VENTARION_EMAIL
                                                   "\r\nHomepage: " VENTARION_HOMEPAGE "\r\n" +
                                 rule + "OK   \r\n" + rule;
    struct Case {
        const char* keys;
        UINT key;
    };
    for (const Case& tried : {Case{"Strg+C", 'C'}, Case{"Strg+Einfg", VK_INSERT}}) {
        ASSERT_TRUE(testsupport::putOnClipboard(L"vorher"));
        driver.click("cmdAbout");
        if (tried.key == 'C') {
            ASSERT_TRUE(driver.copyMessage()) << "no About box came up";
        } else {
            ASSERT_TRUE(driver.messageWaiting()) << "no About box came up";
            driver.key(tried.key, {VK_CONTROL});
        }
        EXPECT_EQ(driver.clipboardText(), expected) << tried.keys << " in the About box";
        EXPECT_TRUE(driver.answerMessage().has_value()) << tried.keys << " closed the box";
    }
}

// Where the label's caption sets pixels when drawn, unclipped, as its STATIC window draws it:
// with its font, in its client area, wrapped where its style wraps.
RECT captionInk(HWND label)
{
    RECT client;
    GetClientRect(label, &client);
    const int margin = 64;
    const int width = client.right + 2 * margin;
    const int height = client.bottom + 2 * margin;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ before = SelectObject(dc, canvas);
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    std::fill_n(static_cast<DWORD*>(bits), static_cast<std::size_t>(width) * height, 0xffffffu);
    const bool wraps = (GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT;
    const std::wstring caption = toolkit::win32::windowText(label);
    RECT box{margin, margin, margin + client.right, margin + client.bottom};
    DrawTextW(dc, caption.c_str(), -1, &box,
              DT_LEFT | DT_EXPANDTABS | DT_NOCLIP | (wraps ? DT_WORDBREAK : 0));
    GdiFlush();
    RECT ink{width, height, 0, 0};
    const auto* pixel = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixel[static_cast<std::size_t>(y) * width + x] & 0xffffff) != 0xffffff)
                ink = {std::min<LONG>(ink.left, x - margin), std::min<LONG>(ink.top, y - margin),
                       std::max<LONG>(ink.right, x + 1 - margin),
                       std::max<LONG>(ink.bottom, y + 1 - margin)};
    SelectObject(dc, font);
    SelectObject(dc, before);
    DeleteObject(canvas);
    DeleteDC(dc);
    return ink;
}

TEST_F(Win32Window, EveryLabelIsDrawnWholeAtEveryScale)
{
    HWND window = driver.window().hwnd;
    for (const UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
        RECT frame;
        GetWindowRect(window, &frame);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        driver.settle();
        for (const auto& control : driver.window().controls) {
            if (!dynamic_cast<const toolkit::Label*>(control.get()))
                continue;
            HWND label = control->native().hwnd;
            RECT client;
            GetClientRect(label, &client);
            const RECT ink = captionInk(label);
            EXPECT_TRUE(ink.left >= 0 && ink.top >= 0 && ink.right <= client.right &&
                        ink.bottom <= client.bottom)
                << control->name() << " at " << dpi << " dpi: its caption drawn from (" << ink.left
                << ", " << ink.top << ") to (" << ink.right << ", " << ink.bottom
                << "), its window " << client.right << " x " << client.bottom;
        }
    }
}

TEST_F(Win32Window, ControlsSayTheirOwnDescriptionOnceTheFocusLeft)
{
    driver.type("txtCFM", "100");
    driver.press(testsupport::Key::Tab);
    driver.press(testsupport::Key::Tab);
    ASSERT_EQ(driver.focus(), "cmdCFM");
    driver.key(VK_SPACE);
    EXPECT_EQ(driver.accessibleDescription("cmdCFM"), "170 m³/h") << "while it has the focus";
    driver.press(testsupport::Key::Tab);
    EXPECT_EQ(driver.accessibleDescription("cmdCFM"), "Rechnet die CFM-Eingabe in m³/h um")
        << "after the focus left it";

    driver.pickFan("Papst Lüfter 8412/12 80mm");
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(driver.control("cmbLüfter"), &parts));
    ASSERT_EQ(GetFocus(), parts.hwndItem);
    EXPECT_EQ(testsupport::accessibleText(parts.hwndItem, true), "70 m³/h, 41 CFM");
    driver.press(testsupport::Key::ShiftTab);
    const std::string own = "Wählt einen Lüfter und rechnet seine Herstellerangaben um";
    EXPECT_EQ(testsupport::accessibleText(parts.hwndItem, true), own) << "the text part";
    EXPECT_EQ(driver.accessibleDescription("cmbLüfter"), own) << "the list";
}

} // namespace
