// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// shown_win32 numerel|pictavo OUT.json [--type NAME=TEXT]... [--press NAME]...
//
// What the Win32 layer really shows of a program's window, in the conformance test's common
// form (conformance.py): the window built as the program builds it, in this process, driven
// with real input (SendInput) and read from its controls at the screen's DPI. The commands
// run in order, each after typing its texts; Esc is pressed last, as it may end the program.

#include "calculator/form.h"
#include "frame/win32/formwindow.h"
#include "pictures/form.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the chosen program's form as a live window on this thread, measures it and works it, and
// collects the results in one JSON string. Injected input only waits in the queue, so actions are
// followed by waitFor, which runs pump until the window shows the expected effect; the state is
// then read back from the controls. The order matters: the first focus and both Tab walks are
// recorded before any click or paste moves the focus, then come the layout, the commands and
// finally Esc. Handles and names are matched through control IDs that follow the description's
// order.
constexpr DWORD kDeadline = 20000;
constexpr int kFirstId = 100; // the layer numbers its controls from here, in the description's order
// Longer than the 32,767 characters an edit control accepts by default, so a box left at that
// default shows up as a count.
constexpr int kLongText = 40000;
// The value of Windows' EVENT_OBJECT_LIVEREGIONCHANGED.
constexpr DWORD kEventLiveRegionChanged = 0x8019;

// Points at the window object on wmain's stack. It must be set before the first pump, which uses
// it without a check.
frame::win32::FormWindow *g_window = nullptr;
// Written by the event hook while pump runs and cleared before each press; empty means nothing has
// been announced yet.
std::wstring g_announced;

// Handles this thread's messages as the program's loop does.
void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is dropped rather than obeyed, so that the results are still written after Esc
        // ends the program. A message preTranslate has handled must not be dispatched a second
        // time.
        if (message.message == WM_QUIT || g_window->preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps, then tests the condition, until it holds or kDeadline milliseconds have passed. Many
// callers ignore a false result: the timeout then shows only in what they read next. The unsigned
// subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
template<class F>
bool waitFor(F condition)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kDeadline) {
        pump();
        if (condition())
            return true;
        // Sleeps until input arrives, but for 20 ms at most, so a condition that changes without a
        // message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

// Queues one key stroke with the held keys around it: {VK_CONTROL}, 'A' becomes Ctrl down, A down,
// A up, Ctrl up. One SendInput call keeps other input from falling between them. Nothing is
// handled until the caller pumps.
void keys(std::initializer_list<WORD> held, WORD key)
{
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD vk : held)
        add(vk, false);
    add(key, false);
    add(key, true);
    for (WORD vk : held)
        add(vk, true);
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The first call only measures, the second fills the string. The length is passed explicitly, so
// no terminator is counted; an empty text measures 0 and stays empty.
std::string utf8(const std::wstring &text)
{
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr, nullptr);
    return out;
}

std::wstring wide(std::string_view text)
{
    std::wstring out(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()));
    return out;
}

// Makes a JSON string, putting a backslash before quotes and backslashes: a"b becomes "a\"b".
// UTF-8 bytes pass through unchanged.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Turns a control's ID back into its place in the description: ID 102 is controls[2]. A null
// handle, or an ID outside the description's range, gives an empty name.
std::string nameOf(const frame::Form &form, HWND control)
{
    const int index = control ? GetDlgCtrlID(control) - kFirstId : -1;
    if (index < 0 || index >= int(form.controls.size()))
        return {};
    return std::string(form.controls[std::size_t(index)].name);
}

// Already JSON: a quoted name, or a bare null when the focus is on none of the described controls.
// Callers compare these forms directly.
std::string focusJson(const frame::Form &form)
{
    const std::string name = nameOf(form, GetFocus());
    return name.empty() ? "null" : quoted(name);
}

// If the key does not move the focus, this waits out the whole deadline and then reports the
// control that still has it.
std::string pressMovingFocus(const frame::Form &form, std::initializer_list<WORD> held, WORD key)
{
    const HWND before = GetFocus();
    keys(held, key);
    waitFor([&] { return GetFocus() != before; });
    return focusJson(form);
}

// The focus must be on start when the walk begins. The list ends with start itself: from A among
// A, B and C it is B, C, A, which leaves the focus ready for the next walk. The bound of 64 stops
// a walk that never comes back.
std::string walk(const frame::Form &form, std::initializer_list<WORD> held, const std::string &start)
{
    std::string names = "[";
    for (int i = 0; i < 64; ++i) {
        const std::string name = pressMovingFocus(form, held, VK_TAB);
        names += (i ? ", " : "") + name;
        if (name == start || name == "null")
            break;
    }
    return names + "]";
}

std::string faceOf(HWND control)
{
    // A null answer means the control draws with the system font, hence the stock font below.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    GetObjectW(font ? font : GetStockObject(SYSTEM_FONT), sizeof logical, &logical);
    // The face the system really draws with, which may stand in for the one asked for.
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    // A negative height asks for the character height: the face's size in pixels.
    const int pixels = logical.lfHeight < 0 ? -logical.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    return "{\"family\": " + quoted(utf8(face)) + ", \"pixels\": " + std::to_string(pixels) +
           ", \"weight\": " + std::to_string(logical.lfWeight) +
           ", \"italic\": " + (logical.lfItalic ? "true" : "false") + "}";
}

// Moves the real cursor to the control's middle in screen coordinates, so the control must be
// uncovered there. It returns before the click is handled; the caller waits for the effect.
void clickOn(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void putOnClipboard(const std::wstring &text, HWND owner)
{
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    // The extra character is the terminator CF_UNICODETEXT needs: 40,000 characters take 80,002
    // bytes. Clipboard memory has to be movable, and once SetClipboardData succeeds the system
    // owns it, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Pastes a 40,000-character text into the box with real keys; the count it took, or null.
std::string textLimitOf(HWND box, HWND window)
{
    clickOn(box);
    waitFor([&] { return GetFocus() == box; });
    putOnClipboard(std::wstring(kLongText, L'7'), window);
    // Selects what the box holds, so that the paste replaces it and the length read afterwards
    // counts pasted characters only.
    keys({VK_CONTROL}, 'A');
    keys({VK_CONTROL}, 'V');
    waitFor([&] { return GetWindowTextLengthW(box) > 0; });
    const int taken = GetWindowTextLengthW(box);
    // Leaves the box empty for the commands that follow.
    SetWindowTextW(box, L"");
    return taken == kLongText ? "null" : std::to_string(taken);
}

// Out-of-context events arrive while this thread fetches messages, so this runs inside pump and
// g_announced needs no lock. If the object or its name cannot be had, g_announced stays as it was
// and the waiting caller goes on waiting.
void CALLBACK liveRegionChanged(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD)
{
    IAccessible *accessible = nullptr;
    VARIANT item;
    if (FAILED(AccessibleObjectFromEvent(w, DWORD(object), DWORD(child), &accessible, &item)))
        return;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(item, &name)) && name) {
        g_announced = name;
        SysFreeString(name);
    }
    accessible->Release();
    VariantClear(&item);
}

} // namespace

// Returns 64 for wrong usage, 2 if the window does not appear, 3 for a command naming a control
// without a window, 4 if the output cannot be opened, and 0 otherwise.
int wmain(int argc, wchar_t **argv)
{
    if (argc < 3 || (std::wcscmp(argv[1], L"numerel") != 0 && std::wcscmp(argv[1], L"pictavo") != 0)) {
        std::fprintf(stderr, "usage: shown_win32 numerel|pictavo OUT.json [--type NAME=TEXT]... [--press NAME]...\n");
        return 64;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool pictavo = std::wcscmp(argv[1], L"pictavo") == 0;
    const frame::Form &form = pictavo ? pictures::form() : calculator::form();
    frame::win32::FormWindow built(form);
    g_window = &built;
    built.show(SW_SHOWNORMAL);
    HWND window = FindWindowW(nullptr, L"Form1");
    if (!window || !waitFor([&] { return IsWindowVisible(window) != FALSE; }))
        return 2;
    // SendInput's keys go to whichever window is in front, so the test waits for this one.
    SetForegroundWindow(window);
    waitFor([&] { return GetForegroundWindow() == window; });
    // The reverse of nameOf. Null means either an unknown name or a described control that has no
    // window of its own.
    const auto control = [&](std::string_view name) -> HWND {
        for (std::size_t i = 0; i < form.controls.size(); ++i)
            if (form.controls[i].name == name)
                return GetDlgItem(window, kFirstId + int(i));
        return nullptr;
    };

    std::string json = "{\"backend\": \"win32\", \"program\": " + quoted(utf8(argv[1]));
    HDC screen = GetDC(nullptr);
    json += ", \"scale\": " + std::to_string(GetDeviceCaps(screen, LOGPIXELSY) / 96);
    ReleaseDC(nullptr, screen);
    RECT client;
    GetClientRect(window, &client);
    json += ", \"client\": {\"width\": " + std::to_string(client.right) + ", \"height\": " +
            std::to_string(client.bottom) + "}";
    const std::string first = focusJson(form);
    json += ", \"firstFocus\": " + first;
    json += ", \"tabWalk\": " + walk(form, {}, first);
    json += ", \"shiftTabWalk\": " + walk(form, {VK_SHIFT}, first);

    json += ", \"unobservable\": {";
    // Gathered apart because json is still inside the "unobservable" object; one pass over the
    // controls fills both.
    std::string controls;
    bool firstUnobservable = true;
    for (const frame::Control &c : form.controls) {
        HWND w = control(c.name);
        if (!w) {
            json += std::string(firstUnobservable ? "" : ", ") + quoted(std::string(c.name)) +
                    ": \"drawn on the window itself\"";
            firstUnobservable = false;
            continue;
        }
        RECT r;
        GetWindowRect(w, &r);
        // Treats the rectangle as two points and moves them from screen to client coordinates:
        // with the client area's corner at x = 200, a left edge of 210 becomes 10.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&r), 2);
        controls += std::string(controls.empty() ? "" : ", ") + "{\"name\": " + quoted(std::string(c.name)) +
                    ", \"rect\": {\"left\": " + std::to_string(r.left) + ", \"top\": " + std::to_string(r.top) +
                    ", \"width\": " + std::to_string(r.right - r.left) +
                    ", \"height\": " + std::to_string(r.bottom - r.top) + "}, \"face\": " + faceOf(w);
        if (c.kind == frame::ControlKind::TextBox)
            controls += ", \"textLimit\": " + textLimitOf(w, window);
        controls += "}";
    }
    json += "}, \"controls\": [" + controls + "]";

    HWINEVENTHOOK hook = SetWinEventHook(kEventLiveRegionChanged, kEventLiveRegionChanged, nullptr,
                                         liveRegionChanged, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    std::string announcements;
    // Options come in pairs after the output path.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string value = utf8(argv[i + 1]);
        if (std::wcscmp(argv[i], L"--type") == 0) {
            // Splits at the first '=', so Box=a=b types "a=b" into Box.
            HWND box = control(value.substr(0, value.find('=')));
            if (!box)
                return 3;
            const std::wstring text = wide(value.substr(value.find('=') + 1));
            clickOn(box);
            waitFor([&] { return GetFocus() == box; });
            keys({VK_CONTROL}, 'A');
            // The low byte of VkKeyScanW is the virtual key in the current keyboard layout.
            for (wchar_t c : text)
                keys({}, WORD(VkKeyScanW(c) & 0xff));
            waitFor([&] { return GetWindowTextLengthW(box) == int(text.size()); });
        } else if (std::wcscmp(argv[i], L"--press") == 0) {
            HWND button = control(value);
            if (!button)
                return 3;
            // Cleared first, so that the wait below ends on this press's announcement and not on
            // an earlier one. A press that announces nothing waits out the deadline and is
            // recorded with an empty text.
            g_announced.clear();
            clickOn(button);
            waitFor([&] { return !g_announced.empty(); });
            announcements += std::string(announcements.empty() ? "" : ", ") + "{\"after\": " + quoted(value) +
                             ", \"text\": " + quoted(utf8(g_announced)) + "}";
        }
    }
    UnhookWinEvent(hook);
    json += ", \"announcements\": [" + announcements + "]";

    // Esc from the first control, then a Tab: once the Tab has moved the focus, the Esc
    // before it has been handled too; or the window has gone.
    if (HWND start = first == "null" ? nullptr : control(first.substr(1, first.size() - 2)))
        SetFocus(start);
    const HWND before = GetFocus();
    keys({}, VK_ESCAPE);
    keys({}, VK_TAB);
    waitFor([&] { return !IsWindow(window) || GetFocus() != before; });
    json += std::string(", \"esc\": ") + (IsWindow(window) ? "\"nothing\"" : "\"ended\"") + "}\n";

    // Opened only now, so a run that stopped early has written nothing. Binary mode keeps the line
    // end a single byte.
    FILE *out = _wfopen(argv[2], L"wb");
    if (!out)
        return 4;
    std::fputs(json.c_str(), out);
    std::fclose(out);
    return 0;
}
