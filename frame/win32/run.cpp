// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/run.h"

#include "formwindow.h"

namespace frame {

int run(int, char **, const Form &form)
{
    // Twips convert with the real DPI, not the scaled-up 96 the system would pretend.
    SetProcessDPIAware();
    win32::FormWindow window(form);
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
