// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/ScreenTest.h"
#include "platform/TestAccess.h"

#include "platform/Dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt::test {

MessageBoxLog::MessageBoxLog() : defaultAnswer(IDOK)
{
    SetMessageBoxResponder([this](const MessageBoxRecord& record) {
        boxes.push_back(record);
        int answer = defaultAnswer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return record.buttons == MbButtons::Ok ? IDOK : answer;
    });
}

MessageBoxLog::~MessageBoxLog()
{
    SetMessageBoxResponder({});
}

void WhenModalRuns(std::function<void()> work)
{
    CDialog* before = Device::Instance().Front();
    QTimer::singleShot(0, QCoreApplication::instance(), [before, work = std::move(work)] {
        const bool boxOpen = CurrentMessageBox(nullptr);
        CDialog* front = Device::Instance().Front();
        work();
        input::ProcessEvents(); // what `work` posted runs first
        // A failed assertion returns from `work` early; end what it left open so the test
        // reports the failure instead of waiting for ever.
        if (boxOpen && CurrentMessageBox(nullptr)) {
            ADD_FAILURE() << "WhenModalRuns: the message box was left open";
            AnswerCurrentMessageBox(IDCANCEL);
        }
        if (front && front != before && front->IsRunning() && !TestAccess::IsEnding(*front) &&
            Device::Instance().Front() == front) {
            ADD_FAILURE() << "WhenModalRuns: screen " << front->DialogId() << " was left running";
            front->EndDialog(IDCANCEL);
        }
    });
}

int RunScreen(CDialog& screen, std::function<void()> work)
{
    WhenModalRuns(std::move(work));
    return screen.DoModal();
}

QString OutputPath(const QString& fileName)
{
    QString folder = qEnvironmentVariable("VANTOREL_TEST_OUTPUT");
    if (folder.isEmpty())
        folder =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("test-output"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

QImage GrabDisplay(const QString& pngName)
{
    const QImage image = Device::Instance().Grab();
    if (!pngName.isEmpty())
        image.save(OutputPath(pngName), "PNG");
    return image;
}

} // namespace vt::test
