// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontconfiguration.h"

#include "frame/plan.h"

#include <QSemaphore>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <memory>

namespace frame::qt {

namespace {

// Qt's raster engine fills an outline of 96 spans or more (a button's bevel at least 48 pixels
// tall) on its global thread pool, and the pool makes its threads at that first fill, on
// main's core, in the middle of the first paint. Those the first paint needs are made here.
int poolThreadsFor(const Form &form)
{
    // Before the application, so before the window's own plan: one that measures nothing
    // places every control all the same.
    for (const ControlPlan &control : planWindow(form, {}).controls)
        if (control.kind == ControlKind::Button && control.rect.height >= 48)
            return 2;
    return 0;
}

void startPoolThreads(int count)
{
    // Each waits until all have started, so that the pool cannot run them on fewer threads.
    // Only tasks the pool gave a thread of their own are waited for: a pool smaller than
    // `count` (one or two CPUs) would leave the rest queued behind the waiting ones for ever.
    auto started = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    int running = 0;
    for (int i = 0; i < count; ++i)
        if (QThreadPool::globalInstance()->tryStart([started, release] {
                started->release();
                release->acquire();
            }))
            ++running;
    started->acquire(running);
    release->release(running);
}

// FcInit makes the configuration current; Qt's font database then finds it loaded. A failure
// here is not ours to report: Qt meets it again, and says so, when it populates.
void *load(void *argument)
{
    FcInit();
    startPoolThreads(*static_cast<const int *>(argument));
    return nullptr;
}

} // namespace

FontConfiguration::FontConfiguration(const Form &form) : m_poolThreads(poolThreadsFor(form))
{
    // The pool takes its size from the CPUs of the thread that first asks for it: asked here,
    // it counts main's, not the fewer the loading thread below is kept to.
    if (m_poolThreads > 0)
        QThreadPool::globalInstance();
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    // A new thread is woken on its parent's core and there takes the core from it for a whole
    // time slice (about 4 ms) before either moves: kept off the core that runs main, it starts
    // on an idle one and main goes on connecting to the display. Threads it makes stay off it.
    cpu_set_t cores;
    const int here = sched_getcpu();
    if (here >= 0 && sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1) {
        CPU_CLR(here, &cores);
        pthread_attr_setaffinity_np(&attributes, sizeof cores, &cores);
    }
    m_started = pthread_create(&m_loading, &attributes, load, &m_poolThreads) == 0;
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
