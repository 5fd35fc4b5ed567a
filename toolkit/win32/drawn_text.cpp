// Where a text's glyphs fall as GDI draws them. The advances that DrawTextW's DT_CALCRECT adds
// up are not always where the glyphs end: under Wine, Tahoma at 14 px (8.25 pt at 120 dpi) is
// drawn about 3 % wider than its advances, so a label sized by them loses its last letter.
#include "toolkit/win32/native.h"

#include <algorithm>

namespace toolkit::win32 {

RECT drawnInk(HFONT font, const std::wstring& text, UINT format, int width, int height)
{
    RECT ink{0, 0, 0, 0};
    // Room on every side for glyphs that reach out of the box.
    const int margin = std::max(16, height);
    const int canvasWidth = width * 2 + 2 * margin;
    const int canvasHeight = height * 2 + 2 * margin;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvasWidth;
    info.bmiHeader.biHeight = -canvasHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return ink;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!canvas) {
        DeleteDC(dc);
        return ink;
    }
    const HGDIOBJ oldCanvas = SelectObject(dc, canvas);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const RECT all{0, 0, canvasWidth, canvasHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT box{margin, margin, margin + width, margin + height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    ink = {canvasWidth, canvasHeight, 0, 0};
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvasWidth) +
                        static_cast<std::size_t>(x)] &
                 0xffffff) != 0xffffff) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    if (ink.right == 0)
        return {0, 0, 0, 0}; // nothing drawn
    OffsetRect(&ink, -margin, -margin);
    return ink;
}

} // namespace toolkit::win32
