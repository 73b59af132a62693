// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatcher.h"

#include "frame/dispatch.h"

#include <string>

namespace frame::win32 {

// Passes the handler to frame::dispatch with a reporter that builds the error's text and waits in
// a message box until it is closed.
void dispatch(ClickHandler handler, Window &form, HWND owner, std::u16string_view program)
{
    frame::dispatch(handler, form, [owner, program](const RuntimeError &error) {
        const std::u16string text = u"Ошибка выполнения '" + [&] {
            std::string n = std::to_string(error.number());
            // Digits are ASCII, so widening each char is exact: 11 gives u"11".
            return std::u16string(n.begin(), n.end());
        }() + u"':\n\n" + error.message();
        // Copied because MessageBoxW needs a terminating null, which a view does not promise.
        const std::u16string title(program);
        MessageBoxW(owner, reinterpret_cast<const wchar_t *>(text.c_str()),
                    reinterpret_cast<const wchar_t *>(title.c_str()), MB_OK | MB_ICONERROR);
    });
}

} // namespace frame::win32
