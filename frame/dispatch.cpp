// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatch.h"

#include <algorithm>
#include <vector>

namespace frame {

namespace {

// Windows whose handler or error report is under way. One thread runs every handler.
std::vector<const Window *> &busyWindows()
{
    static std::vector<const Window *> busy;
    return busy;
}

class BusyWindow {
public:
    explicit BusyWindow(const Window &form) : m_form(form) { busyWindows().push_back(&m_form); }
    ~BusyWindow() { std::erase(busyWindows(), &m_form); }
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

private:
    const Window &m_form;
};

} // namespace

bool dispatch(ClickHandler handler, Window &form, const ErrorReporter &report)
{
    if (std::find(busyWindows().begin(), busyWindows().end(), &form) != busyWindows().end())
        return false;
    const BusyWindow busy(form);
    try {
        handler(form);
    } catch (const RuntimeError &error) {
        report(error);
    }
    return true;
}

} // namespace frame
