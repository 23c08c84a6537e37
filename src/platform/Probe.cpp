// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Probe.h"

#include "platform/Device.h"
#include "platform/Dialog.h"
#include "platform/DisplayObserver.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace vt::probe {

namespace {

bool latencyOn = false;
bool exitAfterPaint = false;
bool exitScheduled = false;
std::FILE* out = nullptr;

QElapsedTimer clock;
bool open = false;         // an input gesture waits for its paints
bool idleSeen = false;     // the program went idle since it began, with nothing painted
qint64 inputNs = 0;        // when its first input message was dispatched
qint64 lastPaintEndNs = 0; // end of the last paint since then
int paints = 0;
QByteArray label;        // name of the gesture under way ("-" when none)
QByteArray pendingLabel; // name for the next gesture (SetNextLabel)

void Report()
{
    open = false;
    CDialog* front = Device::Instance().Front();
    std::fprintf(out, "latency_ms=%.3f paints=%d front=%d label=%s\n",
                 paints > 0 ? double(lastPaintEndNs - inputNs) / 1e6 : -1.0, paints,
                 front ? front->DialogId() : 0, label.isEmpty() ? "-" : label.constData());
    std::fflush(out);
}

// The event loop is about to wait: everything the gesture caused at once has run. A gesture
// without a paint yet stays open (its paint may follow a timer) until the next input.
void OnIdle()
{
    if (!open)
        return;
    if (paints > 0)
        Report();
    else
        idleSeen = true;
}

class LatencyObserver final : public DisplayObserver
{
public:
    void InputDispatched() override;
    void DisplayPainted() override;
};

LatencyObserver observer;

void LatencyObserver::InputDispatched()
{
    if (!latencyOn)
        return;
    // A gesture that went idle without painting ends here (latency_ms=-1); a named gesture
    // always begins anew.
    if (open && (idleSeen || !pendingLabel.isEmpty()))
        Report();
    if (!open) {
        open = true;
        idleSeen = false;
        label = std::exchange(pendingLabel, QByteArray());
        paints = 0;
        inputNs = clock.nsecsElapsed();
    }
}

void LatencyObserver::DisplayPainted()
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

} // namespace

void StartFromEnvironment()
{
    exitAfterPaint = qEnvironmentVariableIntValue("VANTOREL_EXIT_AFTER_PAINT") == 1;
    const QByteArray path = qgetenv("VANTOREL_PROBE");
    if (!path.isEmpty()) {
        out = path == "-" ? stderr : std::fopen(path.constData(), "a");
        latencyOn = out != nullptr;
    }
    if (latencyOn) {
        clock.start();
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                             &OnIdle);
    }
    if (latencyOn || exitAfterPaint)
        SetDisplayObserver(&observer);
}

void SetNextLabel(const QString& name)
{
    pendingLabel = name.toUtf8();
}

} // namespace vt::probe
