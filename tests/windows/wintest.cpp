// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// wintest numerel|pictavo|bare PROGRAM.exe SHOT.bmp
//
// Drives a built program the way a user would through its window: finds the controls by
// class and position, types into the edit controls, clicks buttons, reads captions, and
// checks what they show. Prints one line a check and exits with the count of failures.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_failures = 0;
int g_passes = 0;
constexpr DWORD kDeadline = 20000;

void check(bool ok, const char *what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    (ok ? g_passes : g_failures) += 1;
}

template<class F>
bool waitFor(F condition)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kDeadline) {
        if (condition())
            return true;
        Sleep(20);
    }
    return false;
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

struct ControlSearch {
    HWND parent;
    const wchar_t *kind;
    POINT at;
    HWND found;
};

BOOL CALLBACK visitControl(HWND w, LPARAM p)
{
    auto *s = reinterpret_cast<ControlSearch *>(p);
    wchar_t name[32] = {};
    GetClassNameW(w, name, 32);
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, s->parent, reinterpret_cast<POINT *>(&r), 2);
    if (_wcsicmp(name, s->kind) == 0 && r.left == s->at.x && r.top == s->at.y) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// The child of `parent` of class `kind` whose client position is the twips given (96 DPI).
HWND control(HWND parent, const wchar_t *kind, int leftTwips, int topTwips)
{
    ControlSearch search{parent, kind, {leftTwips / 15, topTwips / 15}, nullptr};
    EnumChildWindows(parent, visitControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring text(HWND w)
{
    wchar_t buffer[512] = {};
    SendMessageW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

void type(HWND edit, const wchar_t *characters)
{
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t *c = characters; *c; ++c)
        SendMessageW(edit, WM_CHAR, *c, 0);
}

// Posted, so that a handler that opens a message box does not hold the driver up.
void click(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

bool showsCaption(HWND label, const wchar_t *expected)
{
    return waitFor([&] { return text(label) == expected; });
}

void screenshot(HWND window, const wchar_t *path)
{
    // The client area, so that pixels line up with the layout's coordinates.
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const RECT r{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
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

// The control that has the keyboard focus in the program's window thread.
HWND focus(const Process &p)
{
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(p.window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The icon resource: one group holding the three images, 32x32 in 2 colours and 32x32 and
// 16x16 in 16.
void checkIcon(const wchar_t *path)
{
    HMODULE file = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group =
        file ? FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) : nullptr; // RT_GROUP_ICON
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

void numerel(const wchar_t *path, const wchar_t *shot)
{
    Process p(path);
    check(p.window != nullptr, "the window Form1 appears");
    if (!p.window)
        return;
    RECT client;
    GetClientRect(p.window, &client);
    check(client.right == 590 && client.bottom == 414, "client area 590 x 414");
    HWND text1 = control(p.window, L"Edit", 960, 1560), text2 = control(p.window, L"Edit", 2640, 1560);
    HWND text3 = control(p.window, L"Edit", 1560, 4200);
    HWND label3 = control(p.window, L"Static", 5640, 1560), label8 = control(p.window, L"Static", 5640, 3960);
    HWND divide = control(p.window, L"Button", 2400, 2280), add = control(p.window, L"Button", 240, 2280);
    HWND sine = control(p.window, L"Button", 1440, 4920);
    check(text1 && text2 && text3 && label3 && label8 && divide && add && sine,
          "controls where the layout puts them");
    check(text(add) == L"Сложить!" && text(divide) == L"Разделить", "button captions");
    check(text(label3).empty() && text(label8).empty(), "result labels start empty");
    checkGlyphs(p);

    // Start focus and the tab cycle, through the dialog manager's own Tab handling.
    HWND subtract = control(p.window, L"Button", 1320, 2280),
         multiply = control(p.window, L"Button", 3600, 2280);
    HWND exit = control(p.window, L"Button", 5760, 5040), cosine = control(p.window, L"Button", 2520, 4920);
    check(waitFor([&] { return focus(p) == add; }), "the focus starts on Сложить!");
    const HWND cycle[] = {divide, text1, text2, subtract, multiply, exit, text3, sine, cosine, add};
    bool inOrder = true;
    for (HWND next : cycle) {
        PostMessageW(focus(p), WM_KEYDOWN, VK_TAB, 0);
        inOrder = inOrder && waitFor([&] { return focus(p) == next; });
    }
    check(inOrder, "Tab cycles the controls in their tab order");

    type(text1, L"12");
    type(text2, L"5");
    click(divide);
    check(showsCaption(label3, L"2.4"), "12 / 5 shows 2.4");
    type(text3, L"30");
    click(sine);
    check(showsCaption(label8, L"0.5"), "Sin 30 shows 0.5");
    // The longest result: the harness checks in the screenshot that it is painted whole.
    type(text1, L"-1.7976931348623157e308");
    type(text2, L"0");
    click(add);
    check(showsCaption(label3, L"-1.79769313486232E+308"), "-DBL_MAX + 0 shows -1.79769313486232E+308");
    screenshot(p.window, shot);
    type(text1, L"12");
    type(text2, L"5");
    click(divide);
    check(showsCaption(label3, L"2.4"), "12 / 5 shows 2.4 again");

    type(text2, L"0");
    click(divide);
    HWND box = messageBox(p, L"Numerel");
    check(box != nullptr, "1 / 0 shows a message box titled Numerel");
    if (box) {
        const std::wstring said = boxText(box);
        check(said.find(L"Ошибка выполнения '11':") != std::wstring::npos &&
                  said.find(L"Деление на ноль") != std::wstring::npos,
              "the message tells error 11");
        // Clicks that still reach the buttons behind the box (a screen reader's, say) are
        // refused: sent, so each has been handled when the call returns.
        type(text2, L"4");
        type(text3, L"60");
        DWORD_PTR unused = 0;
        bool handled = true;
        for (HWND button : {divide, divide, sine})
            handled = handled && SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kDeadline, &unused);
        check(handled && text(label3) == L"2.4" && text(label8) == L"0.5" && p.topLevel(L"Numerel") == box,
              "clicks behind the open box run no command");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        check(waitFor([&] { return !IsWindow(box); }), "OK closes the message");
    }
    check(p.running(), "the program goes on after the error");
    check(text(label3) == L"2.4", "the result keeps its caption");

    PostMessageW(text1, WM_KEYDOWN, VK_ESCAPE, 0);
    check(p.exitCode() == 0, "Esc ends it with status 0");
}

void pictavo(const wchar_t *path, const wchar_t *shot)
{
    Process p(path);
    check(p.window != nullptr, "the window Form1 appears");
    if (!p.window)
        return;
    HWND image1 = control(p.window, L"FrameImage", 120, 120),
         image2 = control(p.window, L"FrameImage", 4440, 120);
    HWND buttons[] = {control(p.window, L"Button", 1080, 4560), control(p.window, L"Button", 1080, 5760),
                      control(p.window, L"Button", 5400, 4560), control(p.window, L"Button", 5400, 5760),
                      control(p.window, L"Button", 3600, 4560), control(p.window, L"Button", 3600, 5760)};
    HWND exit = control(p.window, L"Button", 360, 7080);
    bool all = image1 && image2 && exit;
    for (HWND b : buttons)
        all = all && b;
    check(all, "controls where the layout puts them");
    if (!all)
        return;
    check(!IsWindowVisible(image1) && !IsWindowVisible(image2), "both pictures hidden at start");
    checkGlyphs(p);

    struct Step {
        int button;
        bool shown1, shown2;
        const char *what;
    } steps[] = {
        {4, true, true, "Показать оба shows both"},        {1, false, true, "Убрать Рисунок 1 hides only 1"},
        {1, false, true, "Убрать Рисунок 1 again: still"}, {0, true, true, "Показать Рисунок 1 shows 1"},
        {3, true, false, "Убрать Рисунок 2 hides only 2"}, {5, false, false, "Убрать оба hides both"},
        {2, false, true, "Показать Рисунок 2 shows 2"},    {4, true, true, "Показать оба again"},
    };
    for (const Step &s : steps) {
        click(buttons[s.button]);
        check(waitFor([&] {
                  return bool(IsWindowVisible(image1)) == s.shown1 &&
                         bool(IsWindowVisible(image2)) == s.shown2;
              }),
              s.what);
    }
    Sleep(300);
    screenshot(p.window, shot);

    PostMessageW(buttons[0], WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(500);
    check(p.running(), "Esc leaves it running");
    click(exit);
    check(p.exitCode() == 0, "Выход ends it with status 0");
}

// Windows made at run time that the frame must refuse or own up to.
void brokenForms(const wchar_t *path, const wchar_t *shot)
{
    {
        Process p(path, L"bound-twice", L"The window cannot be built");
        check(p.window && boxText(p.window).find(L"two clicks bound to Command1") != std::wstring::npos,
              "Pictavo with Command1 bound twice is refused at start");
        if (p.window)
            PostMessageW(p.window, WM_COMMAND, IDOK, 0);
        check(p.exitCode() == 70, "and ends with status 70");
    }
    Process p(path, L"uncovered");
    const LRESULT uncovered = SendMessageW(p.window, RegisterWindowMessageW(L"FrameUncoveredControls"), 0, 0);
    std::printf("     %ld uncovered\n", static_cast<long>(uncovered));
    Sleep(300);
    screenshot(p.window, shot);
    check(p.window && uncovered == 1, "a caption its font cannot draw is found out");
}

// Start-up time: from CreateProcess to the window shown, in milliseconds.
void startup(const wchar_t *path)
{
    const DWORD start = GetTickCount();
    Process p(path);
    std::printf("startup %lu\n", GetTickCount() - start);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    if (mode == L"numerel" || mode == L"pictavo") {
        checkVersion(argv[2]);
        checkIcon(argv[2]);
    }
    if (mode == L"numerel")
        numerel(argv[2], argc > 3 ? argv[3] : L"numerel.bmp");
    else if (mode == L"pictavo")
        pictavo(argv[2], argc > 3 ? argv[3] : L"pictavo.bmp");
    else if (mode == L"broken")
        brokenForms(argv[2], argc > 3 ? argv[3] : L"broken.bmp");
    else if (mode == L"startup")
        startup(argv[2]);
    std::printf("wintest: %d passed, %d failed\n", g_passes, g_failures);
    return g_failures;
}
