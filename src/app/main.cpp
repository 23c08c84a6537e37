// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "app/App.h"

int main(int argc, char** argv)
{
    vt::CCountryGuideApp app;
    return app.Run(argc, argv);
}
