// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Measuring hooks for the benchmarks (bench/run); off unless their variables are set.
//
// VANTOREL_PROBE=FILE  input-to-paint latency: from the dispatch of an input message (key
//   down/up, pen down/up) to the end of the last paint of the device screen that followed it
//   before the program went idle again. One line per input gesture is appended to FILE
//   ("-" = stderr):
//     latency_ms=<ms> paints=<n> front=<dialog number of the screen in front> label=<name|->
//   Input that arrives before the program went idle belongs to the gesture under way (a tap is
//   one gesture); a gesture that painted nothing before the next one began is reported with
//   latency_ms=-1 paints=0, so every gesture gives exactly one line.
// VANTOREL_EXIT_AFTER_PAINT=1  the program closes the device screen (and so ends) right after
//   the first paint of the device screen with a screen in front (whole-program start-up).

#include <QString>

namespace vt::probe {

// Reads the variables and, when either is set, watches the device screen (DisplayObserver);
// called once the Qt application exists.
void StartFromEnvironment();
// Names the next input gesture (the automation script's "probe NAME"); it then begins a
// gesture of its own even when the one under way has not gone idle yet.
void SetNextLabel(const QString& name);

} // namespace vt::probe
