// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/run.h"

#include "formwindow.h"
#include "frame/check.h"

#include <cstdio>
#include <memory>
#include <string>

namespace frame {

int run(int, char **argv, const Form &form)
{
    // The manifest (packaging/program.manifest.in) makes the process aware of each monitor's DPI
    // before it starts. Every system that has SetProcessDPIAware (Vista and later) reads it, so
    // the call would only say it again, and with one DPI for all monitors.
    std::unique_ptr<win32::FormWindow> built;
    try {
        built = std::make_unique<win32::FormWindow>(form);
    } catch (const DescriptionError &error) {
        // Said where a console sees it and where a user does.
        const std::string message = cannotBuildMessage(argv[0], error);
        std::fprintf(stderr, "%s\n", message.c_str());
        // The message is in the code page argv[0] came in; the title is the program's name.
        std::wstring text(MultiByteToWideChar(CP_ACP, 0, message.c_str(), -1, nullptr, 0), L'\0');
        MultiByteToWideChar(CP_ACP, 0, message.c_str(), -1, text.data(), static_cast<int>(text.size()));
        const std::wstring title(reinterpret_cast<const wchar_t *>(form.program.data()), form.program.size());
        MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        return kExitCannotBuild;
    }
    win32::FormWindow &window = *built;
    window.show(SW_SHOWDEFAULT);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace frame
