// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// A watcher of the device screen's input and paints (the benchmarks' latency probe), called from
// the application's event dispatch. At most one is set; none by default.

namespace vt {

class DisplayObserver
{
public:
    virtual ~DisplayObserver() = default;
    // An input event (key, pen down or up; not a pen move) is about to be delivered to a widget.
    virtual void InputDispatched() = 0;
    // A paint of the device screen (its update request) has just completed.
    virtual void DisplayPainted() = 0;
};

// Sets the watcher (not owned; it outlives the application), or none with nullptr.
void SetDisplayObserver(DisplayObserver* observer);

} // namespace vt
