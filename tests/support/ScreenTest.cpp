// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/ScreenTest.h"

#include "platform/Dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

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
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
}

QString OutputPath(const QString& fileName)
{
    QString folder = qEnvironmentVariable("VANTOREL_TEST_OUTPUT");
    if (folder.isEmpty())
        folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("test-output"));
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
