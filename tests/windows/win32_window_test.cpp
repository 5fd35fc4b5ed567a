// What only the Win32 window has: the keypad's decimal key, the screen reader's texts as the
// window's accessible objects give them, text shrunk to fit its box, a paste from a
// clipboard owner that never answers, and the entry boxes' edit menu.
#include "tests/windows/win32_window_driver.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

namespace {

using toolkit::win32::utf8;

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override { driver.open(conversion::germanFormat()); }

    testsupport::Win32WindowDriver driver;
};

std::wstring accessibleText(HWND window, bool description)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          toolkit::win32::kAccessibleId,
                                          reinterpret_cast<void**>(&object))))
        return L"(no accessible object)";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT result =
        description ? object->get_accDescription(self, &text) : object->get_accName(self, &text);
    std::wstring said = SUCCEEDED(result) && text ? std::wstring(text) : L"(none)";
    SysFreeString(text);
    object->Release();
    return said;
}

TEST_F(Win32Window, KeypadDecimalKeyTypesTheRegionalSeparator)
{
    // The keyboard layout writes nothing, or a point, on the key; the box types the comma.
    driver.type("txtCFM", "\b1");
    driver.key(VK_DECIMAL);
    driver.typeHere("5");
    EXPECT_EQ(driver.text("txtCFM"), "1,5");
    driver.click("cmdCFM");
    EXPECT_EQ(driver.text("txtCFM2"), "3");
}

TEST_F(Win32Window, ScreenReaderHearsTheNamesAndDescriptions)
{
    struct Said {
        const char* control;
        const wchar_t* name;
        const wchar_t* description;
    };
    const Said said[] = {
        {"txtCFM", L"CFM-Eingabe", L"Luftdurchsatz in CFM, der in m³/h umgerechnet wird"},
        {"txtKubik2", L"Ergebnis in CFM", nullptr},
        {"cmdCFM", L"Berechne", L"Rechnet die CFM-Eingabe in m³/h um"},
        {"cmbLüfter", L"Vorgespeicherte Werte",
         L"Wählt einen Lüfter und rechnet seine Herstellerangaben um"},
    };
    for (const Said& control : said) {
        HWND window = driver.control(control.control);
        EXPECT_EQ(accessibleText(window, false), control.name) << control.control;
        if (control.description) {
            EXPECT_EQ(accessibleText(window, true), control.description) << control.control;
        }
    }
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
    EXPECT_EQ(accessibleText(parts.hwndItem, false), L"Vorgespeicherte Werte");
}

TEST_F(Win32Window, TextShrinksToFitItsBox)
{
    HWND result = driver.control("txtCFM2");
    const auto fontOf = [&] {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(result, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        return font.lfHeight;
    };
    const LONG own = fontOf();
    driver.type("txtCFM", "\b123456789");
    driver.click("cmdCFM");
    ASSERT_EQ(driver.text("txtCFM2"), "2,096296E+08");
    const LONG fitted = fontOf();
    EXPECT_LT(-fitted, -own) << "a long result is drawn smaller";
    HDC dc = GetDC(result);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(result, WM_GETFONT, 0, 0)));
    SIZE extent{};
    const std::wstring text = toolkit::win32::windowText(result);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ReleaseDC(result, dc);
    RECT client;
    GetClientRect(result, &client);
    EXPECT_LE(extent.cx, client.right) << "the whole result fits the box";
    driver.type("txtCFM", std::string(9, '\b') + "1");
    driver.click("cmdCFM");
    EXPECT_EQ(fontOf(), own) << "a short result is drawn in the box's own font";
}

TEST_F(Win32Window, HoldsTheMutexThatTellsTheInstallerItRuns)
{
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
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(larger, larger),
                 reinterpret_cast<LPARAM>(&frame));
    driver.settle();
    RECT client;
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, toolkit::win32::twipsToPixels(5580, larger), 1);
    EXPECT_NEAR(client.bottom, toolkit::win32::twipsToPixels(4500, larger), 1);
    RECT entry;
    GetWindowRect(driver.control("txtCFM"), &entry);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&entry), 2);
    EXPECT_NEAR(entry.left, toolkit::win32::twipsToPixels(360, larger), 1);
    EXPECT_NEAR(entry.top, toolkit::win32::twipsToPixels(1440, larger), 1);
    EXPECT_NEAR(entry.right - entry.left, toolkit::win32::twipsToPixels(1455, larger), 1);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(driver.control("txtCFM"), WM_GETFONT, 0, 0)),
               sizeof font, &font);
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
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, nullptr); // rendered on request: never
        CloseClipboard();
    }
    SetEvent(static_cast<HANDLE>(ready));
    Sleep(INFINITE);
    return 0;
}

TEST_F(Win32Window, PasteIsNeitherFilteredNorLimitedAndTakesTheFirstLine)
{
    ASSERT_TRUE(testsupport::putOnClipboard(L"-1.234.567,5\r\nzweite Zeile"));
    driver.type("txtCFM", "\b");
    driver.key(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(driver.text("txtCFM"), "-1.234.567,5");
}

TEST_F(Win32Window, PasteFromAClipboardOwnerThatNeverAnswersGivesUpWithinTwoSeconds)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE owner = CreateThread(nullptr, 0, deafOwner, ready, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 5000), WAIT_OBJECT_0);
    driver.type("txtCFM", "\b12");
    const ULONGLONG started = GetTickCount64();
    driver.key(VK_INSERT, {VK_SHIFT});
    const ULONGLONG waited = GetTickCount64() - started;
    EXPECT_LE(waited, 2500u) << "the window answered again after " << waited << " ms";
    EXPECT_EQ(driver.text("txtCFM"), "12") << "the paste inserts nothing";
    // The fan list's text part alike.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(driver.control("cmbLüfter"), &parts));
    SetFocus(parts.hwndItem);
    const ULONGLONG listStarted = GetTickCount64();
    driver.key(VK_INSERT, {VK_SHIFT});
    const ULONGLONG listWaited = GetTickCount64() - listStarted;
    EXPECT_LE(listWaited, 2500u) << "the window answered again after " << listWaited << " ms";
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
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup))
        return;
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
    if (menuSeen.find(L"Alles &markieren|") != std::wstring::npos)
        PostMessageW(popup, WM_CHAR, L'm', 0);
    else
        EndMenu(); // some other menu: closed, for the test to say what it offered
}

TEST_F(Win32Window, EntryBoxesHaveTheirEditMenuInGerman)
{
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

} // namespace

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
