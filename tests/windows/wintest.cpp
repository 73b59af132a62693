// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// wintest numerel|pictavo|broken|startup PROGRAM.exe [SHOT.bmp [RESCALED.bmp DPI]]
// wintest window numerel|pictavo PROGRAM.exe SHOT.bmp [ARGUMENT]
// wintest state numerel|pictavo
//
// Drives a built program the way a user would: real key presses and clicks (xdotool, which
// Wine starts like any program) on the controls a screen reader would name, found where
// the program's own description puts them at the screen's DPI. Runs the shared end-to-end
// cases (tests/cases/cases.json) and reads back captions, the focus and the visibility. Given
// RESCALED.bmp, it also moves the window to DPI as the system does when it goes to a monitor
// of another scale, takes that screenshot there, and moves it back.
// Prints one line a check and exits with the count of failures.
// In state mode it drives nothing: for each line read it prints, as one line of JSON, what a
// person perceives of the program's window at that moment (see state()).

#include "calculator/form.h"
#include "cases.h"
#include "frame/announcements.h"
#include "pictures/form.h"

#include <windows.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

int g_failures = 0;
int g_passes = 0;
constexpr DWORD kDeadline = 20000;
// The DPI the program's window is drawn at: the screen's, or the one it was last told of.
int g_dpi = 96;

int pixels(int twips)
{
    return MulDiv(twips, g_dpi, 1440);
}

void check(bool ok, const std::string &what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    (ok ? g_passes : g_failures) += 1;
}

std::string utf8(std::wstring_view text)
{
    std::string out(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr,
                        nullptr);
    return out;
}

// Waits for `condition`, handling this thread's own windows meanwhile.
template<class F>
bool waitFor(F condition)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kDeadline) {
        if (condition())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return false;
}

// Real input through the X server: xdotool with `arguments`, run to its end. Wine starts a
// Unix program but cannot wait for it, so the program leaves its status in a file of the
// scratch folder the harness names (WINTEST_SCRATCH, a Unix path) and that is waited for.
bool xdotool(const std::wstring &arguments)
{
    static int serial = 0;
    wchar_t scratch[MAX_PATH] = {};
    GetEnvironmentVariableW(L"WINTEST_SCRATCH", scratch, MAX_PATH);
    const std::wstring done = scratch + (L"/xdotool-" + std::to_wstring(++serial));
    std::wstring command = L"/bin/sh -c \"/usr/bin/xdotool " + arguments + L"; echo $? >" + done + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    std::wstring status = L"Z:" + done;
    for (wchar_t &c : status)
        c = c == L'/' ? L'\\' : c;
    int code = -1;
    waitFor([&] {
        FILE *in = _wfopen(status.c_str(), L"r");
        const bool read = in && std::fscanf(in, "%d", &code) == 1;
        if (in)
            std::fclose(in);
        return read;
    });
    if (code != 0)
        std::printf("     xdotool %s: status %d\n", utf8(arguments).c_str(), code);
    return code == 0;
}

// Gives the X input focus to the visible top-level window titled `title`.
bool focusWindow(const wchar_t *title)
{
    return xdotool(std::wstring(L"search --onlyvisible --name ^") + title + L"$ windowfocus --sync");
}

struct Process {
    PROCESS_INFORMATION info{};
    HWND window = nullptr;

    explicit Process(const wchar_t *path, const wchar_t *arguments = L"", const wchar_t *title = L"Form1")
    {
        STARTUPINFOW startup{sizeof startup};
        std::wstring command = std::wstring(L"\"") + path + L"\" " + arguments;
        if (!CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info))
            return;
        waitFor([&] { return (window = topLevel(title)) != nullptr && IsWindowVisible(window); });
    }
    ~Process()
    {
        if (info.hProcess) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }

    HWND topLevel(const wchar_t *title) const
    {
        struct Search {
            DWORD pid;
            const wchar_t *title;
            HWND found;
        } search{info.dwProcessId, title, nullptr};
        EnumWindows(&Process::visit<Search>, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    template<class Search>
    static BOOL CALLBACK visit(HWND w, LPARAM p)
    {
        auto *s = reinterpret_cast<Search *>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t text[64] = {};
        GetWindowTextW(w, text, 64);
        if (pid == s->pid && IsWindowVisible(w) && std::wstring(text) == s->title) {
            s->found = w;
            return FALSE;
        }
        return TRUE;
    }

    bool running() const { return WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }

    DWORD exitCode() const
    {
        WaitForSingleObject(info.hProcess, kDeadline);
        DWORD code = 259;
        GetExitCodeProcess(info.hProcess, &code);
        return code;
    }
};

std::wstring text(HWND w)
{
    wchar_t buffer[512] = {};
    SendMessageW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// What a screen reader calls a control of the description: a button by its caption, a text
// box by the label that names it, a result label by its description, a picture by its name.
std::u16string_view spokenName(const frame::Form &form, const frame::Control &control)
{
    switch (control.kind) {
    case frame::ControlKind::Button:
        return control.caption;
    case frame::ControlKind::Image:
        return control.accessibleName;
    case frame::ControlKind::Label:
        return control.accessibleDescription;
    case frame::ControlKind::TextBox:
        for (const frame::Control &label : form.controls)
            if (label.name == control.buddy)
                return label.caption;
        break;
    case frame::ControlKind::Line:
        break;
    }
    return {};
}

struct ControlSearch {
    HWND parent;
    POINT at;
    HWND found;
};

BOOL CALLBACK visitControl(HWND w, LPARAM p)
{
    auto *s = reinterpret_cast<ControlSearch *>(p);
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, s->parent, reinterpret_cast<POINT *>(&r), 2);
    if (r.left == s->at.x && r.top == s->at.y) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// The window's control whose top left corner is at `at` in its client area, or null.
HWND controlAt(HWND window, POINT at)
{
    ControlSearch search{window, at, nullptr};
    EnumChildWindows(window, visitControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window's control that a screen reader names `name`, found where the description puts
// it at the window's DPI; null when there is none.
HWND control(HWND window, const frame::Form &form, std::wstring_view name)
{
    for (const frame::Control &c : form.controls) {
        const std::u16string_view spoken = spokenName(form, c);
        if (spoken.empty() ||
            std::wstring_view(reinterpret_cast<const wchar_t *>(spoken.data()), spoken.size()) != name)
            continue;
        return controlAt(window, {pixels(c.position.left), pixels(c.position.top)});
    }
    return nullptr;
}

// The client area is the case table's, scaled from 96 dpi to the window's.
void checkClient(HWND window, const int (&at96)[2])
{
    RECT client;
    GetClientRect(window, &client);
    const int width = MulDiv(at96[0], g_dpi, 96), height = MulDiv(at96[1], g_dpi, 96);
    const bool sized = client.right == width && client.bottom == height;
    if (!sized)
        std::printf("     the client area is %ld x %ld\n", client.right, client.bottom);
    check(sized, "client area " + std::to_string(width) + " x " + std::to_string(height) + " at " +
                     std::to_string(g_dpi) + " dpi");
}

// Every control of the description has its window where the description puts it at the
// window's DPI, at its size; a label that sizes itself to its caption at its place.
void checkLayout(HWND window, const frame::Form &form)
{
    int misplaced = 0;
    for (const frame::Control &c : form.controls) {
        if (c.kind == frame::ControlKind::Line)
            continue;
        const frame::Rect &r = c.position;
        HWND w = controlAt(window, {pixels(r.left), pixels(r.top)});
        RECT at{};
        if (w)
            GetWindowRect(w, &at);
        const bool sized = (c.kind == frame::ControlKind::Label && c.label.autoSize) ||
                           (at.right - at.left == pixels(r.width) && at.bottom - at.top == pixels(r.height));
        if (!w || !sized) {
            ++misplaced;
            std::printf(
                "     %s: %s\n", std::string(c.name).c_str(),
                w ? ("is " + std::to_string(at.right - at.left) + " x " + std::to_string(at.bottom - at.top))
                        .c_str()
                  : "not at its place");
        }
    }
    check(misplaced == 0, "every control at its place and size at " + std::to_string(g_dpi) + " dpi");
}

// The common controls the program runs with: version 6 draws today's controls, in the
// system's theme, and comes from its side-by-side assembly; a program whose manifest does not
// ask for it gets the old ones, or none loaded at all.
void checkCommonControls(const Process &p)
{
    std::wstring path;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, p.info.dwProcessId);
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module))
        if (lstrcmpiW(module.szModule, L"comctl32.dll") == 0)
            path = module.szExePath;
    if (snapshot != INVALID_HANDLE_VALUE)
        CloseHandle(snapshot);
    std::wstring lower = path;
    CharLowerW(lower.data());
    check(lower.find(L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.") !=
              std::wstring::npos,
          "the program runs with common controls 6 (" +
              (path.empty() ? std::string("none loaded") : utf8(path)) + ")");
}

// What a screen reader reads as a control's name: its name in the system's accessibility
// interface (MSAA), as the system's own object for the control gives it.
std::wstring accessibleName(HWND w)
{
    IAccessible *object = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(w, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&object))))
        return L"(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result;
    if (object->get_accName(self, &name) == S_OK && name)
        result = name;
    SysFreeString(name);
    object->Release();
    return result;
}

// The label Windows names a control after, by its documented rule: the first static control
// before it in z-order, looking no further than a control that starts a group of tab stops.
// (Wine's own rule is looser, so its names alone would not show a label out of place.)
std::wstring labelBefore(HWND w)
{
    for (HWND before = GetWindow(w, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV)) {
        wchar_t kind[16] = {};
        GetClassNameW(before, kind, 16);
        if (lstrcmpiW(kind, L"Static") == 0)
            return text(before);
        const LONG_PTR style = GetWindowLongPtrW(before, GWL_STYLE);
        if ((style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP))
            break;
    }
    return L"(no label)";
}

// Every text box, button and picture is read by the name the shared cases use for it.
void checkAccessibleNames(HWND window, const frame::Form &form)
{
    for (const frame::Control &c : form.controls) {
        if (c.kind == frame::ControlKind::Label || c.kind == frame::ControlKind::Line)
            continue;
        const std::u16string_view spoken = spokenName(form, c);
        const std::wstring name(reinterpret_cast<const wchar_t *>(spoken.data()), spoken.size());
        HWND w = control(window, form, name);
        const std::wstring read = c.kind == frame::ControlKind::TextBox ? labelBefore(w) : accessibleName(w);
        const std::wstring wine = accessibleName(w);
        check(read == name && wine == name,
              std::string(c.name) + " is read as " + utf8(name) +
                  (read == name && wine == name
                       ? ""
                       : " (read: " + utf8(read) + ", under Wine: " + utf8(wine) + ")"));
    }
}

// Live-region changes (the event Windows 8 added) that the program raised, by window.
constexpr DWORD kEventLiveRegionChanged = 0x8019;
std::vector<HWND> g_liveRegionChanges;

void CALLBACK liveRegionChanged(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        g_liveRegionChanges.push_back(w);
}

std::wstring wideText(std::u16string_view text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text.data()), text.size());
}

// Whether a live-region change since the list was last cleared came from a window that then
// says `message`: what a screen reader reads out of the region it was told of.
bool announces(const std::wstring &message)
{
    return waitFor([&] {
        for (HWND w : g_liveRegionChanges) {
            wchar_t buffer[512] = {};
            SendMessageW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
            if (buffer == message)
                return true;
        }
        return false;
    });
}

// What every live-region change since the list was last cleared says, for a failure's report.
std::wstring announcements()
{
    std::wstring all;
    for (HWND w : g_liveRegionChanges) {
        wchar_t buffer[512] = {};
        SendMessageW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
        all += L"[" + std::wstring(buffer) + L"]";
    }
    return all;
}

// A real click at a point of a window's client area, by default its middle.
bool clickOn(HWND window, POINT at = {-1, -1})
{
    RECT r;
    GetClientRect(window, &r);
    POINT screen = at.x < 0 ? POINT{r.right / 2, r.bottom / 2} : at;
    ClientToScreen(window, &screen);
    return xdotool(L"mousemove --sync " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y) +
                   L" click 1");
}

// Empties a text box, clicks into it and types `characters` with real keys.
bool typeInto(HWND box, const wchar_t *characters)
{
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return clickOn(box) && xdotool(std::wstring(L"type --delay 40 -- ") + characters) &&
           waitFor([&] { return text(box) == characters; });
}

bool showsCaption(HWND label, const std::wstring &expected)
{
    return waitFor([&] { return text(label) == expected; });
}

// The control that has the keyboard focus in the program's window thread.
HWND focus(const Process &p)
{
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(p.window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The user's decimal separator, which results are shown with.
std::wstring separator()
{
    wchar_t point[4] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 4);
    return point;
}

std::wstring shown(std::wstring result)
{
    for (std::size_t at = result.find(L'.'); at != std::wstring::npos; at = result.find(L'.', at + 1))
        result.replace(at, 1, separator());
    return result;
}

void screenshot(HWND window, const wchar_t *path)
{
    // What the window shows once it has painted all it was told to, not a frame in between.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    // The client area, so that pixels line up with the layout's coordinates.
    // A mirrored window's client origin is at its right: mapped as a rectangle, it is whole.
    RECT client;
    GetClientRect(window, &client);
    RECT r = client;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&r), 2);
    r = {std::min(r.left, r.right), r.top, std::max(r.left, r.right), r.bottom};
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, height, 1, 24, BI_RGB};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = (width * 3 + 3) & ~3, size = stride * height;
    BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                          DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    if (FILE *out = _wfopen(path, L"wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        std::fwrite(bits, size, 1, out);
        std::fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Tells the window what the system tells it when it has moved to a monitor drawn at `dpi`:
// WM_DPICHANGED with the rectangle to take, here the client area the description gives at
// that DPI in the frame the window has, where it is. The rectangle is passed by its address,
// so it is written into the program's own memory.
bool moveToDpi(const Process &p, const frame::Form &form, int dpi)
{
    RECT outer, client;
    GetWindowRect(p.window, &outer);
    GetClientRect(p.window, &client);
    const RECT suggested{outer.left, outer.top,
                         outer.right + MulDiv(form.clientWidth, dpi, 1440) - client.right,
                         outer.bottom + MulDiv(form.clientHeight, dpi, 1440) - client.bottom};
    void *there =
        VirtualAllocEx(p.info.hProcess, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD_PTR unused = 0;
    const bool told = there &&
                      WriteProcessMemory(p.info.hProcess, there, &suggested, sizeof suggested, nullptr) &&
                      SendMessageTimeoutW(p.window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                          reinterpret_cast<LPARAM>(there), SMTO_NORMAL, kDeadline, &unused);
    if (there)
        VirtualFreeEx(p.info.hProcess, there, 0, MEM_RELEASE);
    if (told)
        g_dpi = dpi;
    return told;
}

// The window moved to a monitor of `dpi` and back: there its client area, every control and
// `shot`, the screenshot the harness checks for its fonts; back, all as it was.
void checkMovedToDpi(const Process &p, const frame::Form &form, const int (&client)[2], int dpi,
                     const wchar_t *shot)
{
    const int before = g_dpi;
    check(moveToDpi(p, form, dpi), "the window is told it is now at " + std::to_string(dpi) + " dpi");
    checkClient(p.window, client);
    checkLayout(p.window, form);
    screenshot(p.window, shot);
    check(moveToDpi(p, form, before), "and back at " + std::to_string(before) + " dpi");
    checkClient(p.window, client);
    checkLayout(p.window, form);
}

void checkVersion(const wchar_t *path)
{
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeW(path, &ignored));
    bool ok = !data.empty() && GetFileVersionInfoW(path, 0, DWORD(data.size()), data.data());
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ok = ok && VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length);
    check(ok && fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0, "FILEVERSION 1,0,0,0");
    for (const wchar_t *key :
         {L"\\StringFileInfo\\041904B0\\FileVersion", L"\\StringFileInfo\\041904B0\\ProductVersion"}) {
        wchar_t *value = nullptr;
        const bool found = ok && VerQueryValueW(data.data(), key, reinterpret_cast<void **>(&value), &length);
        check(found && std::wstring(value) == L"1.00", "version string 1.00");
    }
}

// The icon resource: one group holding the three images, 32x32 in 2 colours and 32x32 and
// 16x16 in 16.
void checkIcon(const wchar_t *path)
{
    HMODULE file = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group = file ? FindResourceW(file, MAKEINTRESOURCEW(1), RT_GROUP_ICON) : nullptr;
    const auto *bytes = group ? static_cast<const BYTE *>(LockResource(LoadResource(file, group))) : nullptr;
    bool ok = bytes && reinterpret_cast<const WORD *>(bytes)[2] == 3;
    const BYTE expected[3][3] = {{32, 32, 2}, {32, 32, 16}, {16, 16, 16}};
    for (int i = 0; ok && i < 3; ++i) {
        const BYTE *entry = bytes + 6 + 14 * i; // width, height, colour count, ...
        ok = entry[0] == expected[i][0] && entry[1] == expected[i][1] && entry[2] == expected[i][2];
    }
    check(ok, "the icon holds 32x32/2, 32x32/16 and 16x16/16");
    if (file)
        FreeLibrary(file);
}

// Every control's font has a glyph for every character of its caption; only the program
// itself can look at its fonts, so it is asked.
void checkGlyphs(const Process &p)
{
    const LRESULT uncovered = SendMessageW(p.window, RegisterWindowMessageW(L"FrameUncoveredControls"), 0, 0);
    std::printf("     %ld controls with characters their font lacks\n", static_cast<long>(uncovered));
    check(uncovered == 0, "every caption's font has its glyphs");
}

HWND messageBox(const Process &p, const wchar_t *title)
{
    HWND box = nullptr;
    waitFor([&] { return (box = p.topLevel(title)) != nullptr; });
    return box;
}

BOOL CALLBACK collectText(HWND w, LPARAM p)
{
    reinterpret_cast<std::wstring *>(p)->append(text(w)).append(L"|");
    return TRUE;
}

std::wstring boxText(HWND box)
{
    std::wstring all;
    EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The presses of a key that come while it is down already, a held key's repeats, as the
// system's input has them before any window does.
struct HeldKey {
    DWORD key = 0;
    int repeats = 0;
    bool down = false;
} g_held;

LRESULT CALLBACK watchHeldKey(int code, WPARAM w, LPARAM l)
{
    if (code == HC_ACTION && reinterpret_cast<const KBDLLHOOKSTRUCT *>(l)->vkCode == g_held.key) {
        if (w == WM_KEYDOWN)
            g_held.repeats += std::exchange(g_held.down, true) ? 1 : 0;
        else if (w == WM_KEYUP)
            g_held.down = false;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// Holds a key down for a second (an X key name: Escape, Return), with `between` done once it
// is down, and returns its repeats; this thread's windows and hooks are handled meanwhile.
template<class F>
int holdKey(DWORD key, const wchar_t *name, F between)
{
    g_held = {key, 0, false};
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, watchHeldKey, GetModuleHandleW(nullptr), 0);
    xdotool(std::wstring(L"keydown ") + name);
    between();
    const DWORD start = GetTickCount();
    waitFor([&] { return GetTickCount() - start >= 1000; });
    xdotool(std::wstring(L"keyup ") + name);
    // The hook hears of the release before the call returns.
    waitFor([&] { return !g_held.down; });
    UnhookWindowsHookEx(hook);
    std::printf("     %d repeats of the held %s\n", g_held.repeats, utf8(name).c_str());
    return g_held.repeats;
}

// Enter held on a button runs its command once.
void checkHeldEnter(const Process &p, const frame::Form &form)
{
    auto named = [&](const wchar_t *name) { return control(p.window, form, name); };
    typeInto(named(L"1 число"), L"12");
    typeInto(named(L"2 число"), L"5");
    HWND result = named(L"Результат");
    SendMessageW(result, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    HWND subtract = named(L"Вычесть!");
    clickOn(subtract);
    waitFor([&] { return text(result) == L"7"; });
    // Each command is announced in one live-region change: they are counted.
    HWINEVENTHOOK hook = SetWinEventHook(kEventLiveRegionChanged, kEventLiveRegionChanged, nullptr,
                                         liveRegionChanged, p.info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    g_liveRegionChanges.clear();
    focusWindow(L"Form1");
    const int repeats = holdKey(VK_RETURN, L"Return", [] {});
    // A key typed after it: once it shows, the program has handled every repeat before it.
    HWND angle = named(L"угол в градусах:");
    typeInto(angle, L"1");
    UnhookWinEvent(hook);
    const auto runs = g_liveRegionChanges.size();
    check(repeats > 0 && runs == 1, "Enter held on Вычесть! runs it once (" + std::to_string(runs) +
                                        " times, " + std::to_string(repeats) + " repeats)");
}

// Esc held down on an error box for a second: the first press closes the box, the window has
// the focus back while the key is still down, as a window manager gives it, and the repeats
// that reach it end nothing: the program goes on with what was typed.
void checkHeldEscape(const Process &p, const frame::Form &form)
{
    auto named = [&](const wchar_t *name) { return control(p.window, form, name); };
    const cases::Error &row = cases::kNumerelErrors[0];
    for (int i = 0; i < row.count; ++i)
        typeInto(named(row.typed[i].box), row.typed[i].text);
    typeInto(named(L"угол в градусах:"), L"30");
    const std::wstring result = text(named(L"Результат"));
    clickOn(named(row.press));
    HWND box = messageBox(p, L"Numerel");
    check(box != nullptr && focusWindow(L"Numerel"), "the error box for the held Esc has the focus");
    if (!box)
        return;
    bool closed = false;
    const int repeats = holdKey(VK_ESCAPE, L"Escape", [&] {
        closed = waitFor([&] { return !IsWindow(box); });
        focusWindow(L"Form1");
    });
    // A key typed after it: once it shows, the program has handled every repeat before it.
    HWND angle = named(L"угол в градусах:");
    const bool typed = clickOn(angle) && xdotool(L"key End type 5") &&
                       waitFor([&] { return !p.running() || text(angle) == L"305"; });
    check(closed && repeats > 0, "Esc held on the error box: the box closed and the key repeated");
    bool kept = typed && p.running() && !p.topLevel(L"Numerel") && text(named(L"Результат")) == result;
    for (int i = 0; i < row.count; ++i)
        kept = kept && text(named(row.typed[i].box)) == row.typed[i].text;
    check(kept, "the held Esc ends nothing: the program goes on with what was typed");
}

// A text box takes any text: a number far longer than an edit control holds by default is
// added whole.
void checkLongText(HWND first, HWND second, HWND add, HWND result)
{
    const std::wstring number = std::wstring(40000, L'0') + L"7";
    const int length = static_cast<int>(number.size());
    const bool typed = typeInto(second, L"0");
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // Put in as a paste puts text, in place of the selection, which keeps to the box's limit; in
    // pieces, each small enough to pass between processes.
    bool sent = typed;
    constexpr std::size_t kPiece = 4000;
    for (std::size_t at = 0; sent && at < number.size(); at += kPiece) {
        const std::wstring piece = number.substr(at, kPiece);
        DWORD_PTR unused = 0;
        sent = SendMessageTimeoutW(first, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece.c_str()),
                                   SMTO_NORMAL, kDeadline, &unused) != 0;
    }
    // Asked of the box itself: Wine answers GetWindowTextLength for another process's window
    // from its own cache.
    const LRESULT held = SendMessageW(first, WM_GETTEXTLENGTH, 0, 0);
    const bool pasted = sent && held == length;
    if (!pasted)
        std::printf("     1 число holds %ld characters\n", static_cast<long>(held));
    check(pasted, "40,000 zeros and a 7 put whole into 1 число");
    check(pasted && clickOn(add) && showsCaption(result, L"7"), "and Сложить! with 0 shows 7");
}

// Start focus and the whole tab cycle, with real Tab presses.
template<std::size_t N>
void checkTabCycle(const Process &p, const frame::Form &form, const wchar_t *const (&cycle)[N])
{
    check(focusWindow(L"Form1"), "the window takes the X input focus");
    check(waitFor([&] { return focus(p) == control(p.window, form, cycle[0]); }),
          "the focus starts on " + utf8(cycle[0]));
    bool inOrder = true;
    for (std::size_t i = 1; i <= N; ++i) {
        HWND next = control(p.window, form, cycle[i % N]);
        inOrder = inOrder && xdotool(L"key Tab") && waitFor([&] { return focus(p) == next; });
    }
    check(inOrder, "Tab cycles the controls in their tab order and back to the first");
}

// The window deactivated by a click on another window and activated again by a click on its
// own background: the control that had the focus has it again, and keys reach it.
void checkFocusKeptAcrossActivation(const Process &p, HWND focused)
{
    HWND other = CreateWindowExW(0, L"STATIC", L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500, 200, 100,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const bool away = waitFor([&] { return IsWindowVisible(other); }) && clickOn(other) &&
                      waitFor([&] { return GetForegroundWindow() != p.window; });
    const bool back = clickOn(p.window, {3, 3}) && waitFor([&] { return focus(p) == focused; });
    if (!back)
        std::printf("     away %d, the focus on \"%s\", foreground %s\n", away, utf8(text(focus(p))).c_str(),
                    GetForegroundWindow() == p.window ? "Form1" : "another");
    DestroyWindow(other);
    check(away && back, "after another window had the focus, " +
                            utf8(text(focused).empty() ? L"the box" : text(focused)) + " has it again");
}

void numerel(const wchar_t *path, const wchar_t *shot, const wchar_t *rescaled, int dpi)
{
    Process p(path);
    check(p.window != nullptr, "the window Form1 appears");
    if (!p.window)
        return;
    const frame::Form &form = calculator::form();
    auto named = [&](const wchar_t *name) { return control(p.window, form, name); };
    checkClient(p.window, cases::kNumerelClient);
    checkLayout(p.window, form);
    checkCommonControls(p);
    std::printf("     the user's decimal separator is %s\n", utf8(separator()).c_str());
    bool all = true;
    for (const wchar_t *name : cases::kNumerelTabCycle)
        all = all && named(name);
    check(all && named(L"Результат") && named(L"Результат угла"),
          "every control where the description puts it");
    if (!all)
        return;
    check(text(named(L"Результат")).empty() && text(named(L"Результат угла")).empty(),
          "result labels start empty");
    checkGlyphs(p);
    checkTabCycle(p, form, cases::kNumerelTabCycle);
    checkAccessibleNames(p.window, form);

    // Each result is announced to a screen reader as it is shown: the window's announcer says
    // it and raises one live-region change.
    HWINEVENTHOOK hook = SetWinEventHook(kEventLiveRegionChanged, kEventLiveRegionChanged, nullptr,
                                         liveRegionChanged, p.info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    for (const cases::Result &row : cases::kNumerelResults) {
        std::wstring what;
        bool typed = true;
        for (int i = 0; i < row.count; ++i) {
            typed = typed && typeInto(named(row.typed[i].box), row.typed[i].text);
            what += row.typed[i].text + std::wstring(L" ");
        }
        what += row.press;
        g_liveRegionChanges.clear();
        HWND result = named(row.label);
        check(typed && clickOn(named(row.press)) && showsCaption(result, shown(row.shows)),
              utf8(what + L" shows " + shown(row.shows)));
        // Worded by the frame, as every window layer words it.
        frame::Announcements told;
        const std::wstring value = shown(row.shows);
        told.caption(std::u16string_view(reinterpret_cast<const char16_t *>(row.label)),
                     std::u16string_view(reinterpret_cast<const char16_t *>(value.c_str()), value.size()));
        const std::wstring message = wideText(told.take());
        const bool said = announces(message);
        check(said, utf8(what + L": \"" + message + L"\" is announced" +
                         (said ? L"" : L" (announced: " + announcements() + L")")));
        check(said && std::find(g_liveRegionChanges.begin(), g_liveRegionChanges.end(), result) ==
                          g_liveRegionChanges.end(),
              utf8(what + L": by the announcer, not by " + row.label + L" as well"));
    }
    UnhookWinEvent(hook);
    // The last row is the longest result: the harness checks in the screenshot that it is whole.
    screenshot(p.window, shot);
    if (rescaled)
        checkMovedToDpi(p, form, cases::kNumerelClient, dpi, rescaled);
    checkLongText(named(L"1 число"), named(L"2 число"), named(L"Сложить!"), named(L"Результат"));

    HWND label3 = named(L"Результат");
    for (const cases::Error &row : cases::kNumerelErrors) {
        const std::wstring before = text(label3);
        for (int i = 0; i < row.count; ++i)
            typeInto(named(row.typed[i].box), row.typed[i].text);
        HWND button = named(row.press);
        clickOn(button);
        HWND box = messageBox(p, L"Numerel");
        const std::string what = "error " + std::to_string(row.number);
        check(box != nullptr, what + ": a message box titled Numerel");
        if (!box)
            continue;
        const std::wstring said = boxText(box);
        check(said.find(L"Ошибка выполнения '" + std::to_wstring(row.number) + L"':") != std::wstring::npos &&
                  said.find(row.message) != std::wstring::npos,
              what + ": the message tells it");
        // Clicks that still reach the buttons behind the box (a screen reader's, say) are
        // refused: sent, so each has been handled when the call returns.
        DWORD_PTR unused = 0;
        const bool handled =
            SendMessageTimeoutW(named(L"Сложить!"), BM_CLICK, 0, 0, SMTO_NORMAL, kDeadline, &unused);
        check(handled && text(label3) == before && p.topLevel(L"Numerel") == box,
              what + ": clicks behind the open box run no command");
        check(focusWindow(L"Numerel") && xdotool(L"key Return") && waitFor([&] { return !IsWindow(box); }),
              what + ": Enter closes the message");
        check(p.running() && text(label3) == before,
              what + ": the program goes on, the result keeps its caption");
        check(waitFor([&] { return focus(p) == button; }), what + ": the button pressed has the focus again");
        // Space on it runs it again: the keys reach the window.
        xdotool(L"key space");
        HWND again = messageBox(p, L"Numerel");
        check(again != nullptr, what + ": Space on the focused button runs it again");
        if (again && focusWindow(L"Numerel"))
            xdotool(L"key Return");
        waitFor([&] { return !p.topLevel(L"Numerel"); });
    }

    checkHeldEnter(p, form);
    checkHeldEscape(p, form);

    HWND text1 = named(L"1 число");
    typeInto(text1, L"3");
    checkFocusKeptAcrossActivation(p, text1);
    check(xdotool(L"type 4") && waitFor([&] { return text(text1) == L"34"; }), "typing goes on into 1 число");

    check(xdotool(L"key Escape") && p.exitCode() == 0, "Esc ends it with status 0");
}

// What the frame tells a screen reader after the button captioned `press` has run: its handler
// run on a window that only words what is done to its pictures.
std::wstring toldAfter(const frame::Form &form, std::wstring_view press)
{
    struct Worded final : frame::Window, frame::TextBox, frame::Label, frame::Image {
        const frame::Form &form;
        frame::Announcements told;
        std::u16string_view picture;
        explicit Worded(const frame::Form &f) : form(f) {}
        frame::TextBox &textBox(std::string_view) override { return *this; }
        frame::Label &label(std::string_view) override { return *this; }
        frame::Image &image(std::string_view name) override
        {
            for (const frame::Control &c : form.controls)
                if (c.name == name)
                    picture = c.accessibleName;
            return *this;
        }
        void end() override {}
        char16_t decimalSeparator() const override { return u'.'; }
        std::u16string text() const override { return {}; }
        void setCaption(std::u16string_view) override {}
        void setVisible(frame::YesNo visible) override { told.visibility(picture, visible != frame::YesNo::No); }
    } worded(form);
    for (const frame::Control &c : form.controls)
        if (c.kind == frame::ControlKind::Button && wideText(c.caption) == press)
            for (const frame::Click &click : form.clicks)
                if (click.control == c.name)
                    click.handler(worded);
    return wideText(worded.told.take());
}

void pictavo(const wchar_t *path, const wchar_t *shot, const wchar_t *rescaled, int dpi)
{
    Process p(path);
    check(p.window != nullptr, "the window Form1 appears");
    if (!p.window)
        return;
    const frame::Form &form = pictures::form();
    auto named = [&](const wchar_t *name) { return control(p.window, form, name); };
    bool all = named(cases::kPictavoPictures[0]) && named(cases::kPictavoPictures[1]);
    for (const wchar_t *name : cases::kPictavoTabCycle)
        all = all && named(name);
    check(all, "every control where the description puts it");
    if (!all)
        return;
    checkClient(p.window, cases::kPictavoClient);
    checkLayout(p.window, form);
    checkCommonControls(p);
    auto visible = [&](int picture) {
        return bool(IsWindowVisible(named(cases::kPictavoPictures[picture])));
    };
    check(!visible(0) && !visible(1), "both pictures hidden at start");
    checkGlyphs(p);
    checkTabCycle(p, form, cases::kPictavoTabCycle);
    checkAccessibleNames(p.window, form);

    // Each command's pictures are announced as it ends, in one live-region change.
    HWINEVENTHOOK hook = SetWinEventHook(kEventLiveRegionChanged, kEventLiveRegionChanged, nullptr,
                                         liveRegionChanged, p.info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    for (const cases::Visibility &step : cases::kPictavoVisibility) {
        g_liveRegionChanges.clear();
        check(clickOn(named(step.press)) &&
                  waitFor([&] { return visible(0) == step.shown[0] && visible(1) == step.shown[1]; }),
              utf8(step.press) + ": picture 1 " + (step.shown[0] ? "shown" : "hidden") + ", picture 2 " +
                  (step.shown[1] ? "shown" : "hidden"));
        const std::wstring message = toldAfter(form, step.press);
        const bool said = announces(message);
        check(said, utf8(step.press + (L": \"" + message) + L"\" is announced" +
                         (said ? L"" : L" (announced: " + announcements() + L")")));
    }
    UnhookWinEvent(hook);
    screenshot(p.window, shot);
    if (rescaled)
        checkMovedToDpi(p, form, cases::kPictavoClient, dpi, rescaled);

    // The focus is where the last click put it; it comes back there, and Space runs it.
    HWND last = named(cases::kPictavoVisibility[std::size(cases::kPictavoVisibility) - 1].press);
    checkFocusKeptAcrossActivation(p, last);
    clickOn(named(L"Убрать оба"));
    waitFor([&] { return !visible(0) && !visible(1); });
    checkFocusKeptAcrossActivation(p, named(L"Убрать оба"));
    check(focusWindow(L"Form1") && xdotool(L"key Tab Tab Tab Tab Tab Tab space") &&
              waitFor([&] { return visible(0) && visible(1); }),
          "Tab from Убрать оба round to Показать оба and Space shows both");

    xdotool(L"key Escape");
    Sleep(500);
    check(p.running(), "Esc leaves it running");
    check(clickOn(named(cases::kPictavoExit)) && p.exitCode() == 0, "Выход ends it with status 0");
}

BOOL CALLBACK collectWindow(HWND w, LPARAM p)
{
    reinterpret_cast<std::vector<HWND> *>(p)->push_back(w);
    return TRUE;
}

// The program's window in the shared table's state for every direction, reached with real
// input, for the harness to compare with the C locale's: neither it nor any control of it is
// laid out or read right to left.
void everyDirection(const std::wstring &program, const wchar_t *path, const wchar_t *shot,
                    const wchar_t *argument)
{
    Process p(path, argument);
    check(p.window != nullptr, "the window Form1 appears");
    if (!p.window)
        return;
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
    std::printf("     the user's locale is %s\n", utf8(locale).c_str());
    const frame::Form &form = program == L"pictavo" ? pictures::form() : calculator::form();
    auto named = [&](const wchar_t *name) { return control(p.window, form, name); };
    bool reached = true;
    if (program == L"pictavo") {
        for (const cases::Visibility &step : cases::kPictavoEveryDirection)
            reached = reached && clickOn(named(step.press)) && waitFor([&] {
                          return bool(IsWindowVisible(named(cases::kPictavoPictures[0]))) == step.shown[0] &&
                                 bool(IsWindowVisible(named(cases::kPictavoPictures[1]))) == step.shown[1];
                      });
    } else {
        for (const cases::Result &row : cases::kNumerelEveryDirection) {
            for (int i = 0; i < row.count; ++i)
                reached = reached && typeInto(named(row.typed[i].box), row.typed[i].text);
            reached = reached && clickOn(named(row.press)) && showsCaption(named(row.label), row.shows);
        }
    }
    check(reached, "the state for every direction");
    std::vector<HWND> windows{p.window};
    EnumChildWindows(p.window, collectWindow, reinterpret_cast<LPARAM>(&windows));
    int mirrored = 0;
    for (HWND w : windows)
        mirrored += (GetWindowLongW(w, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) ? 1 : 0;
    check(mirrored == 0, std::to_string(mirrored) + " of " + std::to_string(windows.size()) +
                             " windows laid out or read right to left");
    screenshot(p.window, shot);
}

// Windows made at run time that the frame must refuse or own up to.
void brokenForms(const wchar_t *path, const wchar_t *shot)
{
    {
        // Titled with the program's name, as every box of the program is.
        Process p(path, L"bound-twice", L"Pictavo");
        const std::wstring said = p.window ? boxText(p.window) : L"";
        check(said.find(L": the window cannot be built: two clicks bound to Command1") != std::wstring::npos,
              "Pictavo with Command1 bound twice is refused at start, in a box titled Pictavo (" + utf8(said) +
                  ")");
        if (p.window)
            PostMessageW(p.window, WM_COMMAND, IDOK, 0);
        check(p.exitCode() == 70, "and ends with status 70");
    }
    {
        // A handler that ends the program and then goes on: its window is there for it until
        // it returns, and goes then.
        Process p(path, L"ends");
        HWND box = p.window ? controlAt(p.window, {pixels(120), pixels(720)}) : nullptr;
        HWND button = p.window ? controlAt(p.window, {pixels(120), pixels(120)}) : nullptr;
        const bool typed = box && typeInto(box, L"42");
        check(typed && clickOn(button) && p.exitCode() == 0,
              "a handler reads a box and sets a caption after end(), and the program ends with status 0");
        check(!IsWindow(p.window), "its window is gone once the handler has returned");
    }
    Process p(path, L"uncovered");
    const LRESULT uncovered = SendMessageW(p.window, RegisterWindowMessageW(L"FrameUncoveredControls"), 0, 0);
    std::printf("     %ld uncovered\n", static_cast<long>(uncovered));
    screenshot(p.window, shot);
    check(p.window && uncovered == 1, "a caption its font cannot draw is found out");
}

// Start-up time: from CreateProcess to the window shown, in milliseconds; a start whose
// window never shows is a failure, not a time.
std::string json(std::wstring_view text)
{
    std::string out = "\"";
    for (char c : utf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += "\\u00" + std::string{"0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
        else
            out += c;
    }
    return out + "\"";
}

std::wstring wide(std::u16string_view text)
{
    return {reinterpret_cast<const wchar_t *>(text.data()), text.size()};
}

struct TopLevelSearch {
    const wchar_t *title;
    HWND found;
};

BOOL CALLBACK visitTopLevel(HWND w, LPARAM p)
{
    auto *s = reinterpret_cast<TopLevelSearch *>(p);
    wchar_t text[64] = {};
    GetWindowTextW(w, text, 64);
    if (IsWindowVisible(w) && std::wstring(text) == s->title) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// Any process's visible top-level window titled `title`: the prefix runs only the one program.
HWND anyTopLevel(const wchar_t *title)
{
    TopLevelSearch search{title, nullptr};
    EnumWindows(visitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK collectMessage(HWND w, LPARAM p)
{
    wchar_t kind[16] = {};
    GetClassNameW(w, kind, 16);
    const std::wstring said = text(w);
    if (std::wstring(kind) == L"Static" && !said.empty())
        *reinterpret_cast<std::wstring *>(p) = said;
    return TRUE;
}

std::string rectangle(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) +
           "," + std::to_string(r.bottom - r.top) + "]";
}

// One line of JSON: whether the window is there, each text box's text, each result label's
// caption and each picture's visibility by the name a screen reader gives it, the control
// with the keyboard focus, the error box's message, and where on the screen the window's
// client area and every control are, for the harness's clicks and its reading of pixels.
std::string state(const std::wstring &program, const std::wstring &title)
{
    HWND window = anyTopLevel(L"Form1");
    if (!window)
        return "{\"window\":false}";
    const frame::Form &form = program == L"pictavo" ? pictures::form() : calculator::form();
    GUITHREADINFO thread{sizeof thread};
    HWND focused = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) ? thread.hwndFocus : nullptr;
    std::string texts, captions, shown, at, focus = "null";
    for (const frame::Control &c : form.controls) {
        std::wstring name = wide(spokenName(form, c));
        // A label is clicked by its caption, but a box's own label would take its box's name.
        const bool names = std::any_of(form.controls.begin(), form.controls.end(),
                                       [&](const frame::Control &box) { return box.buddy == c.name; });
        if (name.empty() && !names)
            name = wide(c.caption);
        HWND w = name.empty() ? nullptr : controlAt(window, {pixels(c.position.left), pixels(c.position.top)});
        if (!w)
            continue;
        const std::string key = json(name) + ":";
        at += (at.empty() ? "" : ",") + key + rectangle(w);
        if (w == focused)
            focus = json(name);
        if (c.kind == frame::ControlKind::TextBox)
            texts += (texts.empty() ? "" : ",") + key + json(text(w));
        else if (c.kind == frame::ControlKind::Label && !c.accessibleDescription.empty())
            captions += (captions.empty() ? "" : ",") + key + json(text(w));
        else if (c.kind == frame::ControlKind::Image)
            shown += (shown.empty() ? "" : ",") + key + (IsWindowVisible(w) ? "true" : "false");
    }
    std::string error = "null";
    if (HWND box = anyTopLevel(title.c_str())) {
        std::wstring message;
        EnumChildWindows(box, collectMessage, reinterpret_cast<LPARAM>(&message));
        error = json(message);
    }
    POINT client{0, 0};
    ClientToScreen(window, &client);
    return "{\"window\":true,\"texts\":{" + texts + "},\"captions\":{" + captions + "},\"shown\":{" + shown +
           "},\"focus\":" + focus + ",\"error\":" + error + ",\"client\":[" + std::to_string(client.x) + "," +
           std::to_string(client.y) + "],\"at\":{" + at + "}}";
}

struct Requests {
    HANDLE asked = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE answered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    bool open = true;
};

DWORD WINAPI readRequests(void *p)
{
    auto *r = static_cast<Requests *>(p);
    char line[64];
    while (r->open) {
        r->open = std::fgets(line, sizeof line, stdin) != nullptr;
        SetEvent(r->asked);
        WaitForSingleObject(r->answered, INFINITE);
    }
    return 0;
}

// A state a line asked for, until the harness closes the pipe. The lines are read on a thread
// of their own: this one handles its messages meanwhile, as a program's must, for Wine does not
// deliver the pointer's clicks to the program while a thread that has sent to its windows waits.
void states(const std::wstring &program)
{
    const std::wstring title = program == L"pictavo" ? L"Pictavo" : L"Numerel";
    Requests requests;
    HANDLE reader = CreateThread(nullptr, 0, readRequests, &requests, 0, nullptr);
    while (true) {
        if (MsgWaitForMultipleObjects(1, &requests.asked, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) {
            if (!requests.open)
                break;
            std::printf("%s\n", state(program, title).c_str());
            std::fflush(stdout);
            SetEvent(requests.answered);
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    SetEvent(requests.answered);
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);
}

void startup(const wchar_t *path)
{
    const DWORD start = GetTickCount();
    Process p(path);
    const DWORD elapsed = GetTickCount() - start;
    if (p.window)
        std::printf("startup %lu\n", elapsed);
    check(p.window != nullptr, "the window Form1 appears");
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    // For the accessibility interface's objects, and for live-region events from the program.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The programs' windows, read in the screen's own pixels, not scaled to 96 dpi for this one.
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    g_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::wstring mode = argv[1];
    if (mode != L"startup" && mode != L"state") // whose lines are read by the harness
        std::printf("     the screen is at %d dpi\n", g_dpi);
    if (mode == L"numerel" || mode == L"pictavo") {
        checkVersion(argv[2]);
        checkIcon(argv[2]);
    }
    const wchar_t *rescaled = argc > 5 ? argv[4] : nullptr;
    const int dpi = argc > 5 ? _wtoi(argv[5]) : 0;
    if (mode == L"numerel")
        numerel(argv[2], argc > 3 ? argv[3] : L"numerel.bmp", rescaled, dpi);
    else if (mode == L"pictavo")
        pictavo(argv[2], argc > 3 ? argv[3] : L"pictavo.bmp", rescaled, dpi);
    else if (mode == L"broken")
        brokenForms(argv[2], argc > 3 ? argv[3] : L"broken.bmp");
    else if (mode == L"startup")
        startup(argv[2]);
    else if (mode == L"state") {
        states(argv[2]);
        return 0;
    } else if (mode == L"window" && argc > 4)
        everyDirection(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : L"");
    std::printf("wintest: %d passed, %d failed\n", g_passes, g_failures);
    return g_failures;
}
