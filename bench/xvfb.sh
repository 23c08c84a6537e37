# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Sourced by bench/xrun and bench/readers.

# Starts an Xvfb of its own on the first free display number from FIRST to LAST, with the screen
# of a 1280 x 1024 desktop (where the program chooses a scale of 2), logging to LOG; sets
# xvfb_pid and exports DISPLAY.
start_xvfb() {
    local first=$1 last=$2 log=$3 n display=
    for n in $(seq "$first" "$last"); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        display=$n
        break
    done
    [[ -n $display ]] || { echo "no free X display number" >&2; return 1; }
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
    export DISPLAY=:$display
}
