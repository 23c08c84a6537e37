// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Probe.h"

#include "platform/Dialog.h"
#include "platform/PlatformPrivate.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace vt::probe {

namespace {

bool latencyOn = false;
bool exitAfterPaint = false;
bool exitScheduled = false;
std::FILE* out = nullptr;

QElapsedTimer clock;
bool open = false;          // an input gesture waits for its paints
qint64 inputNs = 0;         // when its first input message was dispatched
qint64 lastPaintEndNs = 0;  // end of the last paint since then
int paints = 0;

// The event loop is about to wait: everything the gesture caused has run.
void OnIdle()
{
    if (!open || paints == 0)
        return;
    open = false;
    CDialog* front = Device::Instance().Front();
    std::fprintf(out, "latency_ms=%.3f paints=%d front=%d\n", double(lastPaintEndNs - inputNs) / 1e6,
                 paints, front ? front->DialogId() : 0);
    std::fflush(out);
}

} // namespace

void StartFromEnvironment()
{
    exitAfterPaint = qEnvironmentVariableIntValue("VANTOREL_EXIT_AFTER_PAINT") == 1;
    const QByteArray path = qgetenv("VANTOREL_PROBE");
    if (!path.isEmpty()) {
        out = path == "-" ? stderr : std::fopen(path.constData(), "a");
        latencyOn = out != nullptr;
    }
    if (!latencyOn)
        return;
    clock.start();
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &OnIdle);
}

bool IsActive()
{
    return latencyOn || exitAfterPaint;
}

void InputDispatched()
{
    if (latencyOn && !open) {
        open = true;
        paints = 0;
        inputNs = clock.nsecsElapsed();
    }
}

void DisplayPainted()
{
    if (open) {
        ++paints;
        lastPaintEndNs = clock.nsecsElapsed();
    }
    if (exitAfterPaint && !exitScheduled && Device::Instance().Front()) {
        exitScheduled = true;
        QTimer::singleShot(0, [] { Device::Instance().Close(); });
    }
}

} // namespace vt::probe
