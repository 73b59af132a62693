// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/run.h"

#include "formwindow.h"
#include "frame/check.h"
#include "library.h"

#include <string>

#include <emscripten/emscripten.h>

namespace {

frame::web::FormWindow *g_window = nullptr;

} // namespace

// The page's events come back here.
extern "C" EMSCRIPTEN_KEEPALIVE void frame_web_click(int id)
{
    if (g_window)
        g_window->click(id);
}

extern "C" EMSCRIPTEN_KEEPALIVE void frame_web_key(int escape, int repeated, int focused)
{
    if (g_window)
        g_window->press(escape ? frame::Key::Escape : frame::Key::Enter, repeated != 0, focused);
}

extern "C" EMSCRIPTEN_KEEPALIVE void frame_web_pictureDecoded(int id, int decoded)
{
    if (g_window)
        g_window->pictureDecoded(id, decoded != 0);
}

namespace frame {

int run(int, char **, const Form &form)
{
    try {
        // The window lives as long as the page: main returns, the page's events go on.
        static web::FormWindow window(form);
        g_window = &window;
    } catch (const DescriptionError &error) {
        const std::string program(form.program.begin(), form.program.end()); // ASCII names
        frame_web_buildError(cannotBuildMessage(program, error).c_str());
        return kExitCannotBuild;
    }
    g_window->show();
    return 0;
}

} // namespace frame
