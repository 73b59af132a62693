// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frame {

// What a screen reader is told after a command, so that its user hears the outcome without
// going to look for it: a result label's new value, a picture shown or hidden. A window
// layer collects them while a handler runs and hands them on as one message once it returns.
class Announcements {
public:
    // "Результат: 7": what the label shows, as its description names it, and the value.
    void caption(std::u16string_view what, std::u16string_view caption);
    // "Рисунок 1 показан", "Рисунок 1 убран".
    void visibility(std::u16string_view picture, bool shown);
    // All collected since the last take, in order, as one message; empty when none.
    std::u16string take();

private:
    std::vector<std::u16string> m_pending;
};

} // namespace frame
