// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcements.h"

namespace frame {

void Announcements::caption(std::u16string_view what, std::u16string_view caption)
{
    m_pending.push_back(std::u16string(what) + u": " + std::u16string(caption));
}

void Announcements::visibility(std::u16string_view picture, bool shown)
{
    m_pending.push_back(std::u16string(picture) + (shown ? u" показан" : u" убран"));
}

std::u16string Announcements::take()
{
    std::u16string message;
    for (const std::u16string &part : m_pending) {
        if (!message.empty())
            message += u". ";
        message += part;
    }
    m_pending.clear();
    return message;
}

} // namespace frame
