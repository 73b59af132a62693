// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "frame/check.h"
#include "frame/dispatch.h"
#include "frame/keys.h"
#include "frame/runtimeerror.h"
#include "picture.h"

#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace frame::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"FrameForm";
constexpr wchar_t kImageClass[] = L"FrameImage";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kFirstId = 100; // clear of IDOK and IDCANCEL

// A live region's change, and the property that makes a control one: Windows 8 added them,
// the headers give them only to builds for Windows 8 and later. Older systems ignore both.
constexpr DWORD kEventLiveRegionChanged = 0x8019;
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kLivePolite = 1;
// Asked before a move to a monitor of another scale (Windows 10 1703 and later), so that the
// size the system then suggests is the one the window has there.
constexpr UINT kGetDpiScaledSize = 0x02E4;
// Where RegisterWindowMessage's numbers begin.
constexpr UINT kFirstRegisteredMessage = 0xC000;
// Fires once the thread has waited for messages after the window was shown.
constexpr UINT_PTR kAfterFirstFrameTimer = 1;

// Windows' wide characters are UTF-16 code units, as the frame's text is.
std::wstring wide(std::u16string_view text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text.data()), text.size());
}

COLORREF colourRef(const Rgb &rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

COLORREF colourRef(const std::optional<Rgb> &rgb, int themeColour)
{
    return rgb ? colourRef(*rgb) : GetSysColor(themeColour);
}

// A function of user32 that older systems lack, or null there.
template<class Function>
Function systemFunction(const char *name)
{
    // Through the one function type that casts to any other without a warning.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The DPI a window is drawn at: its monitor's where the system scales each monitor on its own
// (Windows 10 1607 and later), else the system's.
int dpiOf(HWND window)
{
    static const auto forWindow = systemFunction<UINT(WINAPI *)(HWND)>("GetDpiForWindow");
    if (const UINT dpi = forWindow ? forWindow(window) : 0)
        return static_cast<int>(dpi);
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi;
}

// The size of a window whose client area is `width` x `height`, with its frame as drawn at
// `dpi` where the system can tell (Windows 10 1607 and later) and at the system's DPI elsewhere.
SIZE outerSize(int width, int height, DWORD style, int dpi)
{
    static const auto forDpi =
        systemFunction<BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT outer{0, 0, width, height};
    if (!forDpi || !forDpi(&outer, style, FALSE, 0, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&outer, style, FALSE, 0);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

int CALLBACK foundFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0; // one is enough
}

// Whether the system has `font`'s face in its character set. The font mapper would put a face
// of its own choice in place of a missing one (Wine's is its default sans for any face); the
// plan asks for the core's stand-in instead, as on every layer. Asked once a face.
bool hasFace(const Font &font)
{
    struct Known {
        std::u16string face;
        int charset;
        bool installed;
    };
    static std::vector<Known> known;
    for (const Known &k : known)
        if (k.face == font.face && k.charset == font.charset)
            return k.installed;
    LOGFONTW wanted{};
    wanted.lfCharSet = static_cast<BYTE>(font.charset);
    wide(font.face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool installed = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, foundFace, reinterpret_cast<LPARAM>(&installed), 0);
    ReleaseDC(nullptr, screen);
    known.push_back({std::u16string(font.face), font.charset, installed});
    return installed;
}

HFONT createFont(const Face &face)
{
    LOGFONTW f{};
    f.lfHeight = -static_cast<LONG>(std::lround(face.pixels));
    f.lfWeight = face.weight;
    f.lfItalic = face.italic;
    f.lfCharSet = static_cast<BYTE>(face.charset);
    f.lfQuality = CLEARTYPE_QUALITY;
    wide(face.family).copy(f.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&f);
}

SIZE extent(HDC dc, HFONT font, std::u16string_view text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t *>(text.data()), static_cast<int>(text.size()),
                          &size);
    SelectObject(dc, old);
    return size;
}

// The screen's DC, for as long as it lives.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ScreenDc() = default;
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    ScreenDc(const ScreenDc &) = delete;
    ScreenDc &operator=(const ScreenDc &) = delete;
};

double measure(const Face &face, std::u16string_view text)
{
    HDC screen = GetDC(nullptr);
    HFONT font = createFont(face);
    const SIZE size = extent(screen, font, text);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return static_cast<double>(size.cx);
}

// Whether every character of `text` has a glyph in `font`: a face that lacks the script
// draws boxes, which nothing but the pixels would show.
bool covers(HWND window, HFONT font, const std::wstring &text)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<WORD> glyphs(text.size());
    const bool read = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                       GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return read && std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
}

} // namespace

// The fonts of a window's faces, one HFONT a face however many controls draw in it, made when
// first asked for and deleted with the window, once its controls are gone.
class Fonts {
public:
    Fonts() = default;
    ~Fonts()
    {
        for (const auto &[face, font] : m_made)
            DeleteObject(font);
    }
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    HFONT of(const Face &face)
    {
        for (const auto &[made, font] : m_made)
            if (made == face)
                return font;
        return m_made.emplace_back(face, createFont(face)).second;
    }

private:
    std::vector<std::pair<Face, HFONT>> m_made;
};

// One control: its window, its place in the plan and what the commands see of it.
struct FormWindow::Entry final : frame::TextBox, frame::Label, frame::Image {
    FormWindow *owner = nullptr;
    std::size_t index = 0; // into the plan's controls, which a new plan keeps
    HWND window = nullptr;
    WNDPROC original = nullptr; // a label's own procedure, under the one that draws it
    HFONT font = nullptr;   // the window's, in its Fonts
    HFONT fitted = nullptr; // a fixed-size label's caption drawn smaller than planned
    HBRUSH background = nullptr;
    std::unique_ptr<Picture> picture;

    ~Entry()
    {
        if (fitted)
            DeleteObject(fitted);
        if (background)
            DeleteObject(background);
    }

    const ControlPlan &plan() const { return owner->m_plan.controls[index]; }

    std::u16string text() const override
    {
        std::u16string text(GetWindowTextLengthW(window) + 1, u'\0');
        text.resize(
            GetWindowTextW(window, reinterpret_cast<wchar_t *>(text.data()), static_cast<int>(text.size())));
        return text;
    }

    void setCaption(std::u16string_view caption) override
    {
        // A transparent label leaves its old text behind unless the window repaints under it.
        RECT before;
        GetWindowRect(window, &before);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT *>(&before), 2);
        // Sized and fitted before the text is set: a static control paints new text at once,
        // and would show it for a moment cut at the old size or in the unfitted font.
        fit(caption);
        SetWindowTextW(window, wide(caption).c_str());
        InvalidateRect(GetParent(window), &before, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        if (plan().live)
            owner->m_announcements.caption(plan().accessibleDescription, caption);
    }

    void fit(std::u16string_view caption)
    {
        if (plan().fit == Fit::Grow)
            grow(caption);
        else if (plan().fit == Fit::Shrink)
            drawAt(fittedPoints(plan(), caption, owner->place(owner->m_plan.dotsPerInch)));
    }

    // A label that takes its caption's size.
    void grow(std::u16string_view caption)
    {
        HDC dc = GetDC(window);
        const SIZE size = extent(dc, font, caption);
        ReleaseDC(window, dc);
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    }

    // A fixed-size label's one line (SS_LEFTNOWORDWRAP) at the size the plan fits it to.
    void drawAt(double points)
    {
        HFONT previous = fitted;
        fitted = points < plan().face.points
                     ? createFont(atPoints(plan().face, points, owner->m_plan.dotsPerInch))
                     : nullptr;
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fitted ? fitted : font), FALSE);
        if (previous)
            DeleteObject(previous);
    }

    void setVisible(frame::YesNo visible) override
    {
        const bool shown = visible != frame::YesNo::No;
        if (shown && !picture->wait())
            throw RuntimeError(RuntimeError::Kind::InvalidPicture);
        ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
        if (plan().live)
            owner->m_announcements.visibility(plan().accessibleName, shown);
    }

    // Where the plan puts it, in its face; a picture is decoded again to its new size, at once
    // when it is shown.
    void layOut()
    {
        const PixelRect &r = plan().rect;
        SetWindowPos(window, nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        font = owner->m_fonts->of(plan().face);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        fit(text());
        if (picture) {
            picture->resize({r.width, r.height});
            if (IsWindowVisible(window))
                picture->wait();
        }
    }
};

namespace {

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_PRINTCLIENT) {
        if (auto *picture = reinterpret_cast<Picture *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            picture->paint(reinterpret_cast<HDC>(w));
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (auto *picture = reinterpret_cast<Picture *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            picture->paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// A bitmap of `like`'s format and layout to draw on, for as long as it lives.
struct OffScreen {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;

    OffScreen(HDC like, int width, int height)
        : dc(CreateCompatibleDC(like)), bitmap(CreateCompatibleBitmap(like, width, height)),
          old(SelectObject(dc, bitmap))
    {
        SetLayout(dc, GetLayout(like));
    }
    ~OffScreen()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    OffScreen(const OffScreen &) = delete;
    OffScreen &operator=(const OffScreen &) = delete;
};

// The window's whole rectangle, at its own top left.
RECT outerRect(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    return outer;
}

// A label's border in the plan's colour: the system draws WS_BORDER in its own.
void drawBorder(HDC dc, const RECT &outer, const Rgb &colour)
{
    HBRUSH brush = CreateSolidBrush(colourRef(colour));
    FrameRect(dc, &outer, brush);
    DeleteObject(brush);
}

void paintBorder(HWND window, const Rgb &colour)
{
    HDC dc = GetWindowDC(window);
    drawBorder(dc, outerRect(window), colour);
    ReleaseDC(window, dc);
}

// A fixed-size label's one line, the caption gap in from its start, top and end, with the
// colours and brush its parent gives it as for any static control.
void paintFitted(HWND window, HDC dc, const ControlPlan &plan)
{
    RECT client;
    GetClientRect(window, &client);
    auto *brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                        reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &client, brush);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    std::wstring caption(GetWindowTextLengthW(window) + 1, L'\0');
    caption.resize(GetWindowTextW(window, caption.data(), static_cast<int>(caption.size())));
    RECT text = client;
    text.left += plan.captionGap;
    text.top += plan.captionGap;
    text.right -= plan.captionGap;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

// Under a label with a border of the plan's colour or a fixed size. A fixed-size label paints
// its one line itself, the plan's caption gap in from its start, top and end, with the colours
// and brush its parent gives it as for any static control.
LRESULT CALLBACK labelProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    const auto *entry = reinterpret_cast<const FormWindow::Entry *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const ControlPlan &plan = entry->plan();
    if (message == WM_NCPAINT && plan.borderColour) {
        paintBorder(window, *plan.borderColour);
        return 0;
    }
    if (plan.fit != Fit::Shrink)
        return CallWindowProcW(entry->original, window, message, w, l);
    // The static control's own WM_SETTEXT paints the text at once, its way (cut at the
    // right, no gap), past this procedure; the caller invalidates instead.
    if (message == WM_SETTEXT)
        return DefWindowProcW(window, message, w, l);
    if (message == WM_PRINTCLIENT) {
        paintFitted(window, reinterpret_cast<HDC>(w), plan);
        return 0;
    }
    if (message != WM_PAINT)
        return CallWindowProcW(entry->original, window, message, w, l);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    paintFitted(window, dc, plan);
    EndPaint(window, &paint);
    return 0;
}

// A control's frame as the system or its class draws it, which printing leaves out: a text
// box's sunken edge (its theme's border where it has one), a label's single line.
void drawFrame(HWND window, HDC dc, const ControlPlan &plan)
{
    RECT outer = outerRect(window);
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
        if (HTHEME theme = GetWindowTheme(window)) {
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            const int state = !IsWindowEnabled(window) ? ETS_DISABLED
                              : (style & ES_READONLY)  ? ETS_READONLY
                              : GetFocus() == window   ? ETS_FOCUSED
                                                       : ETS_NORMAL;
            if (IsThemeBackgroundPartiallyTransparent(theme, EP_EDITTEXT, state))
                DrawThemeParentBackground(window, dc, &outer);
            DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &outer, nullptr);
        } else {
            RECT edge = outer;
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        }
    } else if (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) {
        if (plan.borderColour)
            drawBorder(dc, outer, *plan.borderColour);
        else
            FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
}

void registerClasses()
{
    static const bool registered = [] {
        WNDCLASSEXW form{sizeof form};
        form.lpfnWndProc = DefWindowProcW; // replaced per window once it is built
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hIcon = LoadIconW(form.hInstance, MAKEINTRESOURCEW(1)); // the build stores the icon as 1
        form.lpszClassName = kFormClass;
        RegisterClassExW(&form);
        WNDCLASSEXW image{sizeof image};
        image.lpfnWndProc = imageProcedure;
        image.hInstance = form.hInstance;
        image.lpszClassName = kImageClass;
        RegisterClassExW(&image);
        return true;
    }();
    (void)registered;
}

} // namespace

FormWindow::FormWindow(const Form &form) : m_form(form), m_fonts(std::make_unique<Fonts>())
{
    requireBuildable(form);
    registerClasses();
    wchar_t point[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 4) > 0)
        m_localeSeparator = reinterpret_cast<const char16_t *>(point);
    // One DC for every caption the plans measure, in the fonts the controls will share.
    const ScreenDc screen;
    m_plan = planWindow(form, place(GetDeviceCaps(screen.dc, LOGPIXELSY), screen.dc));
    m_background =
        m_plan.background ? CreateSolidBrush(colourRef(*m_plan.background)) : GetSysColorBrush(COLOR_BTNFACE);

    const SIZE outer = outerSize(m_plan.dotsPerInch);
    // A process may lay its windows out right to left by default (Windows does so for a program
    // localised into Hebrew or Arabic): the window takes the frame's direction instead, and its
    // controls take it from the window. The error box keeps the process's.
    DWORD processLayout = 0;
    GetProcessDefaultLayout(&processLayout);
    SetProcessDefaultLayout(m_plan.direction == Direction::RightToLeft ? LAYOUT_RTL : 0);
    m_window = CreateWindowExW(0, kFormClass, wide(m_plan.title).c_str(), kFormStyle, CW_USEDEFAULT,
                               CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    SetProcessDefaultLayout(processLayout);
    // Opened on a monitor of another scale than the system's, it is planned at that one's.
    if (const int dpi = dpiOf(m_window); dpi != m_plan.dotsPerInch) {
        m_plan = planWindow(form, place(dpi, screen.dc));
        const SIZE there = outerSize(dpi);
        SetWindowPos(m_window, nullptr, 0, 0, there.cx, there.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));

    for (std::size_t i = 0; i < m_plan.controls.size(); ++i)
        create(i);
    arrange();
}

FormWindow::~FormWindow()
{
    if (m_annotations) {
        const MSAAPROPID annotated[] = {PROPID_ACC_DESCRIPTION, kLiveSettingProperty};
        for (const auto &entry : m_entries)
            if (!entry->plan().accessibleDescription.empty())
                m_annotations->ClearHwndProps(entry->window, OBJID_CLIENT, CHILDID_SELF, annotated,
                                              static_cast<int>(std::size(annotated)));
        m_annotations->ClearHwndProps(m_announcer, OBJID_CLIENT, CHILDID_SELF, &kLiveSettingProperty, 1);
        m_annotations->Release();
    }
    if (m_inApartment)
        CoUninitialize();
    if (IsWindow(m_window))
        DestroyWindow(m_window);
    m_entries.clear();
    if (m_plan.background)
        DeleteObject(m_background);
}

Place FormWindow::place(int dpi, HDC measuring) const
{
    Place place{.dotsPerInch = dpi, .installed = hasFace, .measure = measure, .localeSeparator = m_localeSeparator};
    if (measuring)
        place.measure = [fonts = m_fonts.get(), measuring](const Face &face, std::u16string_view text) {
            return static_cast<double>(extent(measuring, fonts->of(face), text).cx);
        };
    return place;
}

void FormWindow::create(std::size_t index)
{
    auto entry = std::make_unique<Entry>();
    entry->owner = this;
    entry->index = index;
    const ControlPlan &plan = m_plan.controls[index];
    const wchar_t *kind = nullptr;
    DWORD style = WS_CHILD | (plan.shownAtStart ? WS_VISIBLE : 0);
    DWORD extended = m_plan.direction == Direction::RightToLeft ? WS_EX_RTLREADING : 0;
    switch (plan.kind) {
    case ControlKind::Button:
        kind = L"BUTTON";
        style |= BS_PUSHBUTTON | BS_MULTILINE;
        break;
    case ControlKind::TextBox:
        kind = L"EDIT";
        style |= ES_AUTOHSCROLL | ES_LEFT;
        extended |= WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Label:
        kind = L"STATIC";
        style |= (plan.fit == Fit::Grow ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOPREFIX |
                 (plan.border > 0 ? WS_BORDER : 0);
        break;
    case ControlKind::Image:
        kind = kImageClass;
        entry->picture = std::make_unique<Picture>(wide(plan.picture), SIZE{plan.rect.width, plan.rect.height});
        break;
    case ControlKind::Line:
        m_entries.push_back(std::move(entry)); // drawn by the window itself
        return;
    }
    if (plan.focusPosition >= 0)
        style |= WS_TABSTOP;
    if (plan.fills && plan.background)
        entry->background = CreateSolidBrush(colourRef(*plan.background));
    // A picture's window text is only what a screen reader calls it: nothing draws it.
    const std::u16string &text = plan.kind == ControlKind::Image ? plan.accessibleName : plan.caption;
    const PixelRect &r = plan.rect;
    entry->window = CreateWindowExW(
        extended, kind, wide(text).c_str(), style, r.left, r.top, r.width, r.height, m_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + index)), GetModuleHandleW(nullptr), nullptr);
    if (entry->picture)
        SetWindowLongPtrW(entry->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(entry->picture.get()));
    if (plan.kind == ControlKind::Label && (plan.fit == Fit::Shrink || plan.borderColour)) {
        SetWindowLongPtrW(entry->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(entry.get()));
        entry->original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(entry->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(labelProcedure)));
        // The border was drawn in the system's colour as the window was made.
        if (plan.borderColour)
            SetWindowPos(entry->window, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    entry->font = m_fonts->of(plan.face);
    // A fixed-size label is given its font as it is fitted, below.
    if (plan.fit != Fit::Shrink)
        SendMessageW(entry->window, WM_SETFONT, reinterpret_cast<WPARAM>(entry->font), FALSE);
    if (plan.kind == ControlKind::TextBox) // 0: the most an edit control holds
        SendMessageW(entry->window, EM_SETLIMITTEXT, plan.textLimit == kNoTextLimit ? 0 : plan.textLimit, 0);
    if (plan.fit == Fit::Grow)
        entry->grow(plan.caption);
    else if (plan.fit == Fit::Shrink)
        entry->drawAt(plan.captionPoints);
    m_entries.push_back(std::move(entry));
}

SIZE FormWindow::outerSize(int dpi) const
{
    const WindowPlan there = planWindow(m_form, {.dotsPerInch = dpi});
    return win32::outerSize(there.width, there.height, kFormStyle, dpi);
}

void FormWindow::rescale(int dpi, const RECT &suggested)
{
    {
        const ScreenDc screen;
        m_plan = planWindow(m_form, place(dpi, screen.dc));
    }
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto &entry : m_entries)
        if (entry->window)
            entry->layOut();
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void FormWindow::arrange()
{
    // The dialog manager's Tab follows z-order: the plan's focus order goes first, in its order.
    HWND previous = HWND_TOP;
    for (const std::size_t index : m_plan.focusOrder) {
        HWND window = m_entries[index]->window;
        SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = window;
    }
    // A screen reader names a text box after the label just before it in z-order: each buddy
    // label is moved there. Labels take no focus, so the tab order stays as it was.
    for (const auto &entry : m_entries) {
        const ControlPlan &plan = entry->plan();
        if (plan.kind != ControlKind::TextBox || plan.labelledBy.empty())
            continue;
        HWND label = control<ControlKind::Label>(plan.labelledBy).window;
        HWND before = GetWindow(entry->window, GW_HWNDPREV);
        if (before != label)
            SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if (m_plan.firstFocus)
        m_focus = m_entries[*m_plan.firstFocus]->window;
}

void FormWindow::afterFirstFrame()
{
    if (m_afterFirstFrame)
        return;
    m_afterFirstFrame = true;
    KillTimer(m_window, kAfterFirstFrameTimer);
    // What a command did is told by one child that is never drawn nor focused, last in z-order.
    m_announcer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, m_window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Pictures decode off the start-up path: the window is on the screen first.
    for (const auto &entry : m_entries)
        if (entry->picture)
            entry->picture->startDecode();
    // Read by screen readers only through messages this thread answers once it waits for them.
    annotate();
}

void FormWindow::annotate()
{
    // The thread's apartment, which the annotations need: entered here, off the way to the
    // window's first frame (it makes a window of its own), and left as the window goes.
    m_inApartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // What a result is, and that the announcer is live, are annotations on their own objects.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&m_annotations))))
        m_annotations = nullptr;
    if (!m_annotations)
        return;
    for (const auto &entry : m_entries)
        if (!entry->plan().accessibleDescription.empty())
            m_annotations->SetHwndPropStr(entry->window, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                          wide(entry->plan().accessibleDescription).c_str());
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kLivePolite;
    m_annotations->SetHwndProp(m_announcer, OBJID_CLIENT, CHILDID_SELF, kLiveSettingProperty, polite);
}

template<ControlKind kind>
FormWindow::Entry &FormWindow::control(std::string_view name)
{
    for (const auto &entry : m_entries)
        if (entry->plan().name == name && entry->plan().kind == kind)
            return *entry;
    throw RuntimeError(RuntimeError::Kind::ObjectRequired);
}

frame::TextBox &FormWindow::textBox(std::string_view name)
{
    return control<ControlKind::TextBox>(name);
}

frame::Label &FormWindow::label(std::string_view name)
{
    return control<ControlKind::Label>(name);
}

frame::Image &FormWindow::image(std::string_view name)
{
    return control<ControlKind::Image>(name);
}

void FormWindow::end()
{
    // The handler that asked may still use its controls: they go once it has returned.
    m_ending = true;
}

void FormWindow::show(int how)
{
    ShowWindow(m_window, how);
    UpdateWindow(m_window);
    SetFocus(m_focus);
    // Under Wine what the window drew goes to the screen once its thread first waits for
    // messages: the rest of the start waits for that.
    SetTimer(m_window, kAfterFirstFrameTimer, USER_TIMER_MINIMUM, nullptr);
}

bool FormWindow::preTranslate(MSG &message)
{
    // Kept as it moves, so that it can be given back after an error box or another window.
    if (HWND focused = GetFocus(); IsChild(m_window, focused))
        m_focus = focused;
    // Enter and Esc are the window's (frame/keys.h): the dialog manager would run their
    // commands again on every repeat of a held key.
    if (message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) &&
        (message.hwnd == m_window || IsChild(m_window, message.hwnd))) {
        // The previous key state: down already, so this press is a repeat.
        press(message.wParam == VK_ESCAPE ? Key::Escape : Key::Enter,
              (HIWORD(message.lParam) & KF_REPEAT) != 0);
        return true;
    }
    return IsDialogMessageW(m_window, &message);
}

void FormWindow::press(Key key, bool repeated)
{
    std::string_view focused;
    for (const auto &entry : m_entries)
        if (entry->window && entry->window == GetFocus())
            focused = entry->plan().name;
    if (const Control *button = clickedBy(m_form, {key, repeated, focused}))
        click(control<ControlKind::Button>(button->name));
}

void FormWindow::click(Entry &entry)
{
    const ClickHandler handler = entry.plan().click;
    if (!handler || m_ending)
        return;
    // A click may come before the timer: what it announces needs the announcer.
    afterFirstFrame();
    frame::dispatch(handler, *this, [this](const RuntimeError &error) {
        MessageBoxW(m_window, wide(errorReport(error)).c_str(), wide(m_plan.texts.errorTitle).c_str(),
                    MB_OK | MB_ICONERROR);
    });
    if (m_ending) {
        DestroyWindow(m_window);
        return;
    }
    announce();
}

void FormWindow::announce()
{
    const std::u16string message = m_announcements.take();
    if (message.empty())
        return;
    SetWindowTextW(m_announcer, wide(message).c_str());
    NotifyWinEvent(kEventLiveRegionChanged, m_announcer, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto *self = reinterpret_cast<FormWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

void FormWindow::eraseBackground(HDC dc) const
{
    RECT area;
    GetClientRect(m_window, &area);
    FillRect(dc, &area, m_background);
}

void FormWindow::drawLines(HDC dc) const
{
    for (const ControlPlan &line : m_plan.controls)
        if (line.kind == ControlKind::Line) {
            HPEN pen = CreatePen(PS_SOLID, 0, colourRef(line.text, COLOR_WINDOWTEXT));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, line.from.x, line.from.y, nullptr);
            LineTo(dc, line.to.x, line.to.y);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
}

void FormWindow::drawWhole()
{
    RECT client;
    GetClientRect(m_window, &client);
    // Not clipped to leave the controls out, as the window's own paint is.
    HDC screen = GetDCEx(m_window, nullptr, DCX_CACHE);
    {
        const OffScreen whole(screen, client.right, client.bottom);
        eraseBackground(whole.dc);
        drawLines(whole.dc);
        // Bottom of the z-order first, as overlapping controls would paint.
        for (HWND child = GetWindow(GetWindow(m_window, GW_CHILD), GW_HWNDLAST); child;
             child = GetWindow(child, GW_HWNDPREV))
            printControl(child, whole.dc);
        BitBlt(screen, 0, 0, client.right, client.bottom, whole.dc, 0, 0, SRCCOPY);
    }
    ReleaseDC(m_window, screen);
    // What was drawn is what each control would paint now: none paints it again.
    RedrawWindow(m_window, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN);
}

void FormWindow::printControl(HWND child, HDC dc)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [child](const auto &entry) { return entry->window == child; });
    RECT outer;
    GetWindowRect(child, &outer);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT *>(&outer), 2);
    if (found == m_entries.end() || !(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) || IsRectEmpty(&outer))
        return;
    POINT origin{};
    MapWindowPoints(child, m_window, &origin, 1);
    RECT client;
    GetClientRect(child, &client);
    // Each part drawn at the origin of a bitmap of its own, as on a control's own DC: a static
    // control clips to its paint area in device units.
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const OffScreen frame(dc, width, height);
    BitBlt(frame.dc, 0, 0, width, height, dc, outer.left, outer.top, SRCCOPY);
    drawFrame(child, frame.dc, (*found)->plan());
    const int x = origin.x - outer.left;
    const int y = origin.y - outer.top;
    const OffScreen inside(dc, client.right, client.bottom);
    BitBlt(inside.dc, 0, 0, client.right, client.bottom, frame.dc, x, y, SRCCOPY);
    SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(inside.dc), PRF_ERASEBKGND | PRF_CLIENT);
    BitBlt(frame.dc, x, y, client.right, client.bottom, inside.dc, 0, 0, SRCCOPY);
    BitBlt(dc, outer.left, outer.top, width, height, frame.dc, 0, 0, SRCCOPY);
}

int FormWindow::uncoveredControls() const
{
    int uncovered = 0;
    for (const auto &entry : m_entries) {
        if (!entry->window || entry->picture)
            continue;
        // What an empty box or result label may come to show: numbers.
        const std::u16string shown = entry->text();
        const std::wstring text = shown.empty() ? L"0123456789,.-+E" : wide(shown);
        uncovered += covers(entry->window, entry->font, text) ? 0 : 1;
    }
    return uncovered;
}

LRESULT FormWindow::handle(UINT message, WPARAM w, LPARAM l)
{
    // A test seam, and only that: the Win32 driver, in a process of its own, cannot see which
    // fonts this window's controls were given, so it asks how many lack a caption's glyphs.
    // Registered at the first registered message, not on the way to the first frame.
    if (message >= kFirstRegisteredMessage) {
        static const UINT uncoveredMessage = RegisterWindowMessageW(L"FrameUncoveredControls");
        if (message == uncoveredMessage)
            return uncoveredControls();
    }
    switch (message) {
    case WM_ACTIVATE: // as a dialog does: the control that had the focus gets it back
        if (LOWORD(w) != WA_INACTIVE && !IsChild(m_window, GetFocus()))
            SetFocus(m_focus);
        return 0;
    case WM_SETFOCUS:
        SetFocus(m_focus);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(w);
        if (id == IDCANCEL || id == IDOK) { // the dialog manager's Esc and Enter, from other keys
            press(id == IDCANCEL ? Key::Escape : Key::Enter, false);
            return 0;
        }
        const std::size_t index = static_cast<std::size_t>(id - kFirstId);
        if (HIWORD(w) == BN_CLICKED && index < m_entries.size())
            click(*m_entries[index]);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        for (const auto &entry : m_entries)
            if (entry->window == reinterpret_cast<HWND>(l)) {
                HDC dc = reinterpret_cast<HDC>(w);
                const ControlPlan &plan = entry->plan();
                // Set even where the theme's: a fixed-size label draws with this DC itself.
                SetTextColor(dc, colourRef(plan.text, COLOR_WINDOWTEXT));
                // Transparent labels show the window's own colour under their text.
                SetBkColor(dc, colourRef(plan.background, COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(entry->background ? entry->background : m_background);
            }
        break;
    }
    case WM_CTLCOLOREDIT: {
        for (const auto &entry : m_entries)
            if (entry->window == reinterpret_cast<HWND>(l) && entry->background) {
                HDC dc = reinterpret_cast<HDC>(w);
                SetTextColor(dc, colourRef(entry->plan().text, COLOR_WINDOWTEXT));
                SetBkColor(dc, colourRef(*entry->plan().background));
                return reinterpret_cast<LRESULT>(entry->background);
            }
        break;
    }
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(w);
        // The first erase of the window on the screen: the whole window goes there at once.
        if (!m_drawnWhole && WindowFromDC(dc) == m_window) {
            m_drawnWhole = true;
            drawWhole();
            return 1;
        }
        eraseBackground(dc);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        drawLines(dc);
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (w != kAfterFirstFrameTimer)
            break;
        afterFirstFrame();
        return 0;
    case WM_DPICHANGED: // moved to a monitor of another scale: planned again at its DPI, where suggested
        rescale(HIWORD(w), *reinterpret_cast<const RECT *>(l));
        return 0;
    case kGetDpiScaledSize:
        *reinterpret_cast<SIZE *>(l) = outerSize(static_cast<int>(w));
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, w, l);
}

} // namespace frame::win32
