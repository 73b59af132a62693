// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

#include <pthread.h>

namespace frame::qt {

// Reads fontconfig's configuration on a thread of its own, from construction on. Reading it
// parses dozens of XML files, and the first text would otherwise do that on the main thread
// after QApplication has connected to the display; nothing of it needs Qt, so it can overlap
// that connection. wait() before anything lays out text. Then the thread makes the threads
// that Qt's thread pool needs for the window's first paint, if any.
class FontConfiguration {
public:
    explicit FontConfiguration(const Form &form);
    ~FontConfiguration();
    FontConfiguration(const FontConfiguration &) = delete;
    FontConfiguration &operator=(const FontConfiguration &) = delete;

    void wait();

private:
    pthread_t m_loading{};
    bool m_started = false;
    int m_poolThreads = 0;
};

} // namespace frame::qt
