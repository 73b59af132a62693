// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontconfiguration.h"

#include <fontconfig/fontconfig.h>

namespace frame::qt {

// FcInit makes the configuration current; Qt's font database then finds it loaded. A failure
// here is not ours to report: Qt meets it again, and says so, when it populates.
FontConfiguration::FontConfiguration() : m_loading([] { FcInit(); }) {}

FontConfiguration::~FontConfiguration()
{
    wait();
}

void FontConfiguration::wait()
{
    if (m_loading.joinable())
        m_loading.join();
}

} // namespace frame::qt
