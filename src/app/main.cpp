// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include <cstdio>

int main()
{
    std::puts("Vantorel: the home screen is not built yet.");
    return 0;
}
