// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// A small program on the platform layer, driven by the automation hook in test_automation.

#include "platform/Automation.h"
#include "platform/Platform.h"
#include "platform/Probe.h"

namespace {

class DemoHelp final : public vt::CDialog
{
public:
    DemoHelp() : CDialog(153) {}
};

class DemoHome final : public vt::CDialog
{
public:
    DemoHome() : CDialog(102) {}

protected:
    bool InitScreen() override
    {
        MenuBar().Create();
        MenuBar().LoadMenuBar(145);
        MenuBar().LoadToolBar(149);
        MenuBar().SetToolTips({QString(), vt::LoadString(1), vt::LoadString(2), vt::LoadString(4)});
        MenuBar().Show();
        for (const char* name : {"Albania", "Belgium", "Chad", "Denmark", "Egypt"})
            ListBox(1001)->AddString(QString::fromLatin1(name));
        ListBox(1023)->Hide();
        ListBox(1025)->Hide();
        return true;
    }
    void OnNotify(const vt::Notification& n) override
    {
        if (n.control == 1000 && n.code == vt::Notify::Change)
            ListBox(1001)->SelectString(0, Edit(1000)->GetText());
        if (n.control == 1001 && n.code == vt::Notify::SelChange)
            vt::MessageBox(ListBox(1001)->GetText(ListBox(1001)->GetCurSel()),
                           QStringLiteral("Chosen"), vt::MbButtons::OkCancel,
                           vt::MbIcon::Information);
    }
    void OnCommand(int id) override
    {
        if (id == 32799) {
            DemoHelp help;
            help.DoModal();
        }
    }
};

class DemoApp final : public vt::CWinApp
{
protected:
    bool StartUp() override
    {
        vt::automation::StartFromEnvironment();
        vt::probe::StartFromEnvironment();
        DemoHome home;
        home.DoModal();
        return false;
    }
    int ShutDown() override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    DemoApp app;
    return app.Run(argc, argv);
}
