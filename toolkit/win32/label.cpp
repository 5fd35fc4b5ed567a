// A label: a STATIC window, as large as its caption or wrapping in its box. Its size or its
// font comes from where its glyphs fall as drawn (drawnInk), which may lie beyond the
// advances that DrawTextW's DT_CALCRECT adds up.
#include "toolkit/common/fit.h"
#include "toolkit/win32/native.h"

#include <algorithm>

namespace toolkit {

namespace {

class LabelNative final : public Control::Native {
public:
    LabelNative(Window::Native& owner, Twips at, const Font* given, LabelSizing sizedAs,
                std::wstring text)
        : Native(owner, at, given), sizing(sizedAs), caption(std::move(text))
    {
    }
    ~LabelNative() override;

    const LabelSizing sizing;
    const std::wstring caption;
    Control* buddy = nullptr;

    // The DrawTextW format that its STATIC window draws its caption in.
    UINT format() const
    {
        return DT_LEFT | DT_EXPANDTABS | (sizing == LabelSizing::WrapInBox ? DT_WORDBREAK : 0);
    }

    const Control* names() const override { return buddy; }
    RECT placeFor(HFONT own) const override;
    HFONT ownFont() override;
};

LabelNative::~LabelNative() = default;

RECT LabelNative::placeFor(HFONT own) const
{
    const RECT box = Native::placeFor(own);
    if (sizing != LabelSizing::AutoSize)
        return box;
    // As large as the caption, from the given corner: its advances and the pixels its glyphs
    // set, whichever reach further.
    HDC dc = window.measuring();
    HGDIOBJ before = SelectObject(dc, own);
    RECT needed{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
              DT_CALCRECT | format());
    SelectObject(dc, before);
    const RECT ink = win32::drawnInk(own, caption, format(), needed.right, needed.bottom);
    return {box.left, box.top, box.left + std::max<LONG>(needed.right + 1, ink.right),
            box.top + std::max(needed.bottom, ink.bottom)};
}

HFONT LabelNative::ownFont()
{
    if (sizing != LabelSizing::WrapInBox)
        return Native::ownFont();
    // In its own font where its lines, as drawn, stay in the box, else at the largest size at
    // which they do.
    const int width = win32::twipsToPixels(place.width, window.dpi);
    const int height = win32::twipsToPixels(place.height, window.dpi);
    const auto fits = [&](double size) {
        const RECT ink =
            win32::drawnInk(window.fontFor(font, size), caption, format(), width, height);
        return ink.left >= 0 && ink.top >= 0 && ink.right <= width && ink.bottom <= height;
    };
    return window.fontFor(font, common::fittedPointSize(font.pointSize, fits));
}

} // namespace

Label& Window::addLabel(std::string_view name, std::string_view caption, Twips place,
                        LabelSizing sizing, const Font* font)
{
    auto native =
        std::make_unique<LabelNative>(*m_native, place, font, sizing, win32::wide(caption));
    const DWORD wrap = sizing == LabelSizing::WrapInBox ? SS_LEFT : SS_LEFTNOWORDWRAP;
    native->create(L"STATIC", native->caption, wrap | WS_GROUP);
    return m_native->add<Label>(name, std::move(native));
}

void Label::setBuddy(Control& control)
{
    static_cast<LabelNative&>(native()).buddy = &control;
}

} // namespace toolkit
