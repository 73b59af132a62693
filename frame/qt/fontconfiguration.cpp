// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontconfiguration.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace frame::qt {

namespace {

// FcInit makes the configuration current; Qt's font database then finds it loaded. A failure
// here is not ours to report: Qt meets it again, and says so, when it populates.
void *load(void *)
{
    FcInit();
    return nullptr;
}

} // namespace

FontConfiguration::FontConfiguration()
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    // A new thread is woken on its parent's core and there takes the core from it for a whole
    // time slice (about 4 ms) before either moves: kept off the core that runs main, it starts
    // on an idle one and main goes on connecting to the display.
    cpu_set_t cores;
    const int here = sched_getcpu();
    if (here >= 0 && sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1) {
        CPU_CLR(here, &cores);
        pthread_attr_setaffinity_np(&attributes, sizeof cores, &cores);
    }
    m_started = pthread_create(&m_loading, &attributes, load, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (!m_started)
        FcInit(); // no thread to be had: read it here, as Qt would have at the first text
}

FontConfiguration::~FontConfiguration()
{
    wait();
}

void FontConfiguration::wait()
{
    if (m_started)
        pthread_join(m_loading, nullptr);
    m_started = false;
}

} // namespace frame::qt
