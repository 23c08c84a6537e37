// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QApplication>

namespace vt {

// The Qt application: turns input into messages before it is dispatched (see Device). Programs
// get it from CWinApp::Run; tests and benchmarks that drive screens without CWinApp make one.
class Application final : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vt
