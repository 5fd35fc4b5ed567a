/* The floor for start-up on Windows: a plain Win32 window with Ventarion's controls at their
 * places (heading, two rows of entry box, result box and button, notes, the fan list and the
 * menu bar), in Tahoma, and nothing else. It imports only what it uses. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

/* Starts at 1 because the controls are created without an id and report 0 in their WM_COMMAND
   messages, which must not match a menu entry. */
enum { kBeenden = 1, kAbout = 2 };

/* Works in hundredths of a point, 7200 to the inch, so that quarter points survive: at 96 dpi,
   8.25 points give 825 * 96 / 7200 = 11. The negative sign asks for that height of the characters
   themselves, without the internal leading. */
static HFONT tahoma(double points, int bold)
{
    HDC screen = GetDC(NULL);
    const int height = -MulDiv((int)(points * 100), GetDeviceCaps(screen, LOGPIXELSY), 7200);
    ReleaseDC(NULL, screen);
    /* WM_SETFONT does not hand the font over to a control, so the handle must stay valid as long
       as a control uses it; here that is until the process ends. */
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       L"Tahoma");
}

/* One control at its place in twips (15 to a pixel at 96 dpi). */
static HWND control(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int left,
                    int top, int width, int height, HFONT font)
{
    /* WS_VISIBLE on a child takes effect once its parent is shown, so the controls appear together
       with the window. */
    HWND window =
        CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, left / 15, top / 15,
                        width / 15, height / 15, parent, NULL, GetModuleHandleW(NULL), NULL);
    /* Without this message a control draws in the system font. FALSE skips a redraw, which the
       still hidden window does not need. */
    SendMessageW(window, WM_SETFONT, (WPARAM)font, FALSE);
    return window;
}

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    /* DestroyWindow sends WM_DESTROY before it returns. The close button ends there too, as
       DefWindowProcW answers WM_CLOSE by destroying the window, so both ways of closing share the
       branch below. */
    if (message == WM_COMMAND && LOWORD(wParam) == kBeenden) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        /* Puts WM_QUIT in the queue, which ends the message loop; destroying the window alone
           would leave the process running. */
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, MAKEINTRESOURCEW(32512)); /* IDC_ARROW */
    /* Windows expects a system colour plus one here, so that colour 0 can be told from a null
       brush, which would mean no background painting. */
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VentarionWin32Reference";
    RegisterClassW(&windowClass);

    /* Once attached to the window, the bar and the two popup menus appended to it are destroyed
       along with the window. */
    HMENU bar = CreateMenu();
    HMENU datei = CreatePopupMenu();
    HMENU frage = CreatePopupMenu();
    AppendMenuW(datei, MF_STRING, kBeenden, L"Beenden");
    AppendMenuW(frage, MF_STRING, kAbout, L"About");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)datei, L"&Datei");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)frage, L"&?");

    /* Has no sizing border and no maximize box, so the window keeps its size. */
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame = {0, 0, 5580 / 15, 4500 / 15};
    /* Grows the 372 x 300 client area by the caption, the borders and, because of TRUE, the menu
       bar. Left and top become negative, which is why the size below is taken as differences. The
       style must be the one the window is created with. */
    AdjustWindowRect(&frame, style, TRUE);
    /* Created without WS_VISIBLE, so the controls are added while it is hidden and the first frame
       shows them all. */
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Ventarion Win32", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, NULL, bar, instance, NULL);

    HFONT text = tahoma(8.25, 0);
    HFONT rowLabel = tahoma(9.0, 1);
    HFONT box = tahoma(11.25, 1);
    /* A STATIC of style 0 is left-aligned and wraps its text at word ends, which this long text
       needs. */
    control(window, L"STATIC",
            L"Ventarion - CFM zu m\u00b3/h und umgekehrt. Jeweils in die linke Box die Werte "
            L"eintragen. In der rechten Box erfolgt beim klicken auf die Taste \"Berechne\" die "
            L"Umrechnung.",
            0, 240, 240, 5085, 675, text);
    const wchar_t* const labels[] = {L"CFM zu m\u00b3/h", L"m\u00b3/h zu CFM"};
    HWND first = NULL;
    for (int row = 0; row < 2; ++row) {
        const int top = 1440 + row * 960;
        control(window, L"STATIC", labels[row], 0, 360, top - 270, 1800, 255, rowLabel);
        /* Scrolls a text wider than itself, as the program's boxes and any EDIT that takes a
           paste of any length. */
        HWND entry =
            control(window, L"EDIT", L"0", WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 360,
                    top, 1455, 390, box);
        if (!first)
            first = entry; /* has the focus at start, as the program's first entry box */
        /* Read-only rather than disabled, and without WS_TABSTOP, so the Tab key passes it by. */
        control(window, L"EDIT", L"0", WS_BORDER | ES_RIGHT | ES_READONLY, 2040, top, 1455, 390,
                box);
        control(window, L"BUTTON", L"Berechne", WS_TABSTOP | BS_PUSHBUTTON, 3720, top, 1335, 495,
                text);
    }
    control(window, L"STATIC",
            L"Alle Werte sind gerundet und k\u00f6nnen daher in einigen F\u00e4llen eine um "
            L"1-Stelle abweichendes Ergebnis darstellen.",
            0, 360, 3000, 4965, 435, text);
    control(window, L"STATIC", L"Vorgespeicherte Werte", 0, 360, 3600, 1800, 195, text);
    /* For a drop-down box the height includes the opened list: 315 * 8 twips make 168 pixels,
       while the closed field takes its height from the font. */
    HWND fans = control(window, L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 360, 3840,
                        3135, 315 * 8, text);
    for (int fan = 1; fan <= 8; ++fan) {
        wchar_t item[32];
        swprintf(item, 32, L"L\u00fcfter %d", fan);
        /* The box stores its own copy of the string, so the buffer can be reused for the next
           item. */
        SendMessageW(fans, CB_ADDSTRING, 0, (LPARAM)item);
    }
    /* Sets the edit field's text without selecting an item of the list. */
    SetWindowTextW(fans, L"L\u00fcfter ausw\u00e4hlen...");
    control(window, L"STATIC", L"Alle Leistungsdaten sind Herstellerangaben.", 0, 360, 4200, 3000,
            195, text);

    ShowWindow(window, show);
    /* Comes after ShowWindow because activating the window gives the focus to the window itself by
       default, which would take it from the entry box. */
    SetFocus(first);
    /* Paints at once instead of leaving WM_PAINT until the queue is otherwise empty. */
    UpdateWindow(window);
    MSG message;
    /* GetMessageW returns 0 for WM_QUIT and -1 for an error, and the loop has to end on both. */
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        /* Gives a plain window a dialog's keyboard handling, such as moving between WS_TABSTOP
           controls with Tab. A message it has handled must not be dispatched again. */
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    /* For WM_QUIT, wParam holds the code passed to PostQuitMessage. */
    return (int)message.wParam;
}
