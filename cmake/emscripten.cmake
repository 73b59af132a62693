# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The browser build on Debian's emscripten: its prebuilt system libraries work offline.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The optimising link runs emscripten's JavaScript passes under Node, which find their
# parser (acorn) only where Debian installs Node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The frame reports run-time errors as exceptions, caught through the JavaScript glue: this
# emscripten's native WebAssembly exceptions are the legacy encoding (try/catch), which
# Firefox warns of as deprecated on every load, and it cannot produce the new one (try_table).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Generated .js runs under Node for the tests; Node's fetch cannot load a path.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
