// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Automation.h"

#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/KeyTable.h"
#include "platform/PlatformPrivate.h"
#include "platform/Probe.h"
#include "platform/TestAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace vt::automation {

namespace {

// Pause between two script commands, so that what one command started (posted messages, timers
// of 1 ms) has run before the next one.
constexpr int kStepPauseMs = 30;

// The message boxes answered by the script ("answer ok|cancel"), with the answer.
std::vector<std::pair<MessageBoxRecord, int>> answeredBoxes;

// From now on message boxes are answered with `answer` (IDOK, IDCANCEL; a box with the OK
// button alone with IDOK) and recorded, through the ordinary responder; 0 shows them again. A box
// being shown is answered at once.
void AnswerBoxes(int answer)
{
    if (answer == 0) {
        SetMessageBoxResponder({});
        return;
    }
    // The answer is captured by value, because the responder outlives this call.
    SetMessageBoxResponder([answer](const MessageBoxRecord& record) {
        const int given = record.buttons == MbButtons::Ok ? IDOK : answer;
        answeredBoxes.emplace_back(record, given);
        return given;
    });
    MessageBoxRecord record;
    if (CurrentMessageBox(&record)) {
        answeredBoxes.emplace_back(record, answer);
        AnswerCurrentMessageBox(answer);
    }
}

// Plays a script one line per timer shot from whichever event loop is running, so the program's
// own events are handled between commands. Nested loops share the position in `next`.
class ScriptRunner final : public QObject
{
public:
    ScriptRunner(QStringList scriptLines, QString scriptFolder)
        : lines(std::move(scriptLines)), folder(std::move(scriptFolder))
    {
    }

    void Schedule(int delayMs)
    {
        // The runner is the timer's context object, so deleting it, as Start does, also drops the
        // step still waiting.
        QTimer::singleShot(delayMs, this, [this] { Step(); });
    }

private:
    // Passes over blank lines and comments without a pause, runs one command and returns. After
    // the last line nothing more is scheduled.
    void Step()
    {
        while (next < lines.size()) {
            // The position moves on before the command runs, so a Step called from a modal
            // screen's loop takes the following line and not this one again. Trimming also removes
            // the carriage return of a Windows line end, and blanks at the end of a "type" text.
            const QString line = lines.at(next++).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // The next command is scheduled before this one runs: a command may start a modal
            // screen whose event loop then runs the rest of the script.
            Schedule(line.startsWith(u"wait ") ? std::max(0, line.mid(5).trimmed().toInt())
                                               : kStepPauseMs);
            // The next step is already timed here: 500 ms ahead for "wait 500", at once for a
            // negative or unreadable number, and kStepPauseMs for other commands.
            Run(line);
            return;
        }
    }

    // The folder is absolute, so the result does not depend on the working directory: for a script
    // in /t, "dump a.txt" writes /t/a.txt.
    QString Resolve(const QString& name) const
    {
        return QFileInfo(name).isAbsolute() ? name : folder + u'/' + name;
    }

    // Returns nothing, so that Run can leave with "return Fail(...)"; the script goes on, since
    // its next step is already scheduled.
    static void Fail(const QString& line, const char* why)
    {
        std::fprintf(stderr, "VANTOREL_SCRIPT: %s: %s\n", why, line.toLocal8Bit().constData());
    }

    // Tries the key names first, in either case, then a single ASCII letter or digit, whose code
    // is its upper-case character: "a" gives 65 and "7" gives 55. 0 means no such key.
    static int KeyCodeFor(const QString& name)
    {
        for (const keys::NamedKey& key : keys::kNamedKeys)
            if (name.compare(QStringView(key.name.data(), qsizetype(key.name.size())),
                             Qt::CaseInsensitive) == 0)
                return key.code;
        // Qt counts accented letters and other scripts' digits as letters or numbers too; the
        // bound of 128 keeps them out.
        if (name.size() == 1 && name.at(0).isLetterOrNumber() && name.at(0).unicode() < 128)
            return name.at(0).toUpper().unicode();
        return 0;
    }

    // Carries out one trimmed line. A command may not return before a modal screen ends, and later
    // lines then run inside this call, so nothing here may rely on being the latest command.
    void Run(const QString& line)
    {
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1).trimmed();
        const QStringList args = rest.split(u' ', Qt::SkipEmptyParts);
        // Reads two arguments from position `first`: 0 for "tap 10 20", 1 for "pen down 10 20". A
        // missing argument reads as an empty string, which is no number, so it fails like a
        // misspelt one.
        auto point = [&args](int first, bool* ok) {
            bool okX = false, okY = false;
            const QPoint p(args.value(first).toInt(&okX), args.value(first + 1).toInt(&okY));
            *ok = okX && okY;
            return p;
        };
        bool ok = false;
        if (command == u"key") {
            const int code = KeyCodeFor(rest);
            if (code == 0)
                return Fail(line, "unknown key");
            input::Key(code);
        } else if (command == u"keys") {
            input::Keys(rest); // a desktop key with modifiers: "keys Ctrl+B", "keys F1"
        } else if (command == u"type") {
            input::Type(line.section(u' ', 1)); // the rest of the line as written
        } else if (command == u"tap") {
            const QPoint p = point(0, &ok);
            if (!ok)
                return Fail(line, "expected tap X Y");
            input::Tap(p);
        } else if (command == u"pen") {
            const QPoint p = point(1, &ok);
            if (!ok)
                return Fail(line, "expected pen down|move|up X Y");
            if (args.value(0) == u"down")
                input::PenDown(p);
            else if (args.value(0) == u"move")
                input::PenMove(p);
            else if (args.value(0) == u"up")
                input::PenUp(p);
            else
                return Fail(line, "expected pen down|move|up X Y");
        } else if (command == u"ok") {
            // With no screen in front the command does nothing and reports no error.
            if (CDialog* front = Device::Instance().Front())
                front->PerformOK();
        } else if (command == u"command") {
            const int id = rest.toInt(&ok);
            if (!ok)
                return Fail(line, "expected command ID");
            if (CDialog* front = Device::Instance().Front())
                front->PerformCommand(id);
        } else if (command == u"wait") {
            // scheduled in Step
        } else if (command == u"grab") {
            // The empty name is checked first, because Resolve would turn it into the script's
            // folder itself.
            if (rest.isEmpty() || !Device::Instance().GrabToFile(Resolve(rest)))
                return Fail(line, "cannot write the picture");
        } else if (command == u"dump") {
            QFile file(Resolve(rest));
            if (rest.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return Fail(line, "cannot write the dump");
            file.write(DumpFrontScreen().toUtf8());
        } else if (command == u"answer") {
            // The words are matched exactly. "show" passes 0, which AnswerBoxes takes as the
            // request to remove the responder.
            if (rest == u"ok")
                AnswerBoxes(IDOK);
            else if (rest == u"cancel")
                AnswerBoxes(IDCANCEL);
            else if (rest == u"show")
                AnswerBoxes(0);
            else
                return Fail(line, "expected answer ok|cancel|show");
        } else if (command == u"probe") {
            probe::SetNextLabel(rest);
        } else if (command == u"quit") {
            Device::Instance().Close();
        } else {
            Fail(line, "unknown command");
        }
    }

    QStringList lines;
    QString folder;
    // The line to read next, shared by nested calls of Step.
    qsizetype next = 0;
};

// The one script being played, owned here; Start deletes it before making another.
ScriptRunner* runner = nullptr;

QString Quote(const QString& text)
{
    QString quoted = text;
    // Backslashes are doubled first; done later, this would also double the ones put before quotes
    // and line breaks. A text a"b comes out as "a\"b", and a line break as \n, so an entry stays
    // on one line.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'"', QStringLiteral("\\\""));
    quoted.replace(u'\r', QStringLiteral("\\r"));
    quoted.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + quoted + u'"';
}

// A rectangle at 10,20 that is 100 wide and 30 high gives "10,20 100x30".
QString Geometry(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
        return "edit";
    case ControlKind::ListBox:
        return "listbox";
    case ControlKind::Text:
        return "text";
    case ControlKind::Bitmap:
        return "bitmap";
    case ControlKind::Tree:
        return "tree";
    case ControlKind::Html:
        return "html";
    }
    // Reached by a value outside the kinds listed above.
    return "?";
}

// Goes along the siblings in a loop and down to the children by recursion, so the call depth is
// the tree's depth and not its length. Children of closed items are written too; the mark alone
// tells whether they are unfolded.
void DumpTree(const CTreeCtrl& tree, TreeItem item, int level, QString& out)
{
    for (; item; item = tree.GetNextSibling(item)) {
        // Two blanks for the list and two more per level: 2 at level 0, 6 at level 2.
        out += QString(2 + 2 * level, u' ');
        // An item without children gets four blanks, as wide as the marks, so that the texts of
        // one level line up.
        out += tree.ItemHasChildren(item) ? (tree.IsExpanded(item) ? u"[-] " : u"[+] ") : u"    ";
        out += Quote(tree.GetItemText(item));
        out += QStringLiteral(" data=%1 image=%2")
                   .arg(tree.GetItemData(item))
                   .arg(tree.GetItemImage(item));
        if (tree.GetSelectedItem() == item)
            out += QStringLiteral(" current");
        if (tree.GetDropHilightItem() == item)
            out += QStringLiteral(" highlighted");
        out += u'\n';
        if (tree.ItemHasChildren(item))
            DumpTree(tree, tree.GetChildItem(item), level + 1, out);
    }
}

} // namespace

// Reads the whole file before touching the runner, so a script already playing goes on when the
// new one cannot be read. No command runs inside this call; the first comes from the event loop.
bool Start(const QString& scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "VANTOREL_SCRIPT: cannot read %s\n",
                     scriptPath.toLocal8Bit().constData());
        return false;
    }
    // Carriage returns stay in the lines here; Step trims them off.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    delete runner;
    runner = new ScriptRunner(lines, QFileInfo(scriptPath).absolutePath());
    runner->Schedule(200); // let the first screen come up
    return true;
}

bool StartFromEnvironment()
{
    const QString path = qEnvironmentVariable("VANTOREL_SCRIPT");
    // False for an unset variable and for an unreadable file alike, but just the second writes to
    // stderr.
    return !path.isEmpty() && Start(path);
}

// Builds the text from the present state of the front screen, then adds the pop-up menu and the
// message boxes, which are written even when there is no screen.
QString DumpFrontScreen()
{
    Device& device = Device::Instance();
    QString out;
    CDialog* front = device.Front();
    if (!front) {
        out += QStringLiteral("no screen\n");
    } else {
        out += QStringLiteral("screen %1 caption %2\n")
                   .arg(front->DialogId())
                   .arg(Quote(front->Caption()));
        for (CControl* control : front->Controls()) {
            // Hidden controls leave no line at all, whereas disabled ones are listed and marked.
            if (!control->IsVisible())
                continue;
            out += QStringLiteral("control %1 %2 %3")
                       .arg(control->Id())
                       .arg(QString::fromLatin1(KindName(control->Kind())))
                       .arg(Geometry(control->WindowRect()));
            if (!control->IsEnabled())
                out += QStringLiteral(" disabled");
            if (control->HasFocus())
                out += QStringLiteral(" focus");
            // Each case ends the line begun above, so a new control kind needs a case here or its
            // line runs into the next. The casts rely on Kind() naming the control's real class.
            switch (control->Kind()) {
            case ControlKind::Edit:
                out += u" text=" + Quote(static_cast<CEdit*>(control)->GetText()) + u'\n';
                break;
            case ControlKind::Text:
                out += u" text=" + Quote(static_cast<CStatic*>(control)->GetText()) + u'\n';
                break;
            case ControlKind::Bitmap: {
                const QImage image = static_cast<CBitmapCtrl*>(control)->GetImage();
                out +=
                    image.isNull()
                        ? QStringLiteral(" empty\n")
                        : QStringLiteral(" image %1x%2\n").arg(image.width()).arg(image.height());
                break;
            }
            case ControlKind::ListBox: {
                auto* list = static_cast<CListBox*>(control);
                out += QStringLiteral(" rows=%1 selected=%2 top=%3\n")
                           .arg(list->GetCount())
                           .arg(list->GetCurSel())
                           .arg(list->GetTopIndex());
                // Each row has a line of its own, with a star at the selected one: "  * 2 "Oslo""
                // for row 2. The text is put in last, so a percent sign in it is not taken for a
                // place to fill.
                for (int row = 0; row < list->GetCount(); ++row)
                    out += QStringLiteral("  %1 %2 %3\n")
                               .arg(row == list->GetCurSel() ? QChar(u'*') : QChar(u' '))
                               .arg(row)
                               .arg(Quote(list->GetText(row)));
                break;
            }
            case ControlKind::Tree: {
                auto* tree = static_cast<CTreeCtrl*>(control);
                out += QStringLiteral(" items=%1\n").arg(tree->GetCount());
                // Starts at level 0 with the root item; DumpTree reaches the other top-level items
                // as its siblings.
                DumpTree(*tree, tree->GetRootItem(), 0, out);
                break;
            }
            case ControlKind::Html: {
                auto* view = static_cast<CHtmlView*>(control);
                out += QStringLiteral(" scroll=%1 text=%2\n")
                           .arg(view->ScrollPosition())
                           .arg(Quote(view->ToPlainText()));
                break;
            }
            }
        }
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(front->MenuBar())) {
            // Command 0 marks a separator, which has no further details worth a line.
            if (b.command == 0) {
                out += QStringLiteral("menubar separator\n");
                continue;
            }
            // A drop-down menu shows its label in quotes and a plain tool button the bare word, so
            // a menu labelled "button" can still be told apart.
            out += QStringLiteral("menubar %1 %2 %3 tip=%4\n")
                       .arg(b.command)
                       .arg(b.dropDown ? Quote(b.label) : QStringLiteral("button"))
                       .arg(Geometry(b.displayRect))
                       .arg(Quote(b.toolTip));
        }
        out += QStringLiteral("inputpanel button=%1 panel=%2\n")
                   .arg(front->MenuBar().IsInputPanelButtonVisible() ? u"shown" : u"hidden")
                   .arg(device.IsInputPanelShown() ? u"shown" : u"hidden");
    }
    std::vector<std::pair<int, QString>> items;
    QRect menuRect;
    // Fills both variables when a pop-up menu is open; otherwise the dump has no popup line.
    if (CurrentPopupMenu(&items, &menuRect)) {
        out += u"popup " + Geometry(menuRect) + u'\n';
        for (const auto& [command, text] : items)
            out += QStringLiteral("  item %1 %2\n").arg(command).arg(Quote(text));
    }
    MessageBoxRecord record;
    if (CurrentMessageBox(&record))
        out += u"messagebox open " + Quote(record.caption) + u' ' + Quote(record.text) + u'\n';
    // The list is not emptied, so each dump repeats the boxes answered since the program started,
    // in order. The three strings go in with a single arg call, which leaves a "%2" inside a
    // caption as it is.
    for (const auto& [box, answer] : answeredBoxes)
        out += QStringLiteral("messagebox answered %1 %2 -> %3\n")
                   .arg(Quote(box.caption), Quote(box.text), answer == IDOK ? u"ok" : u"cancel");
    return out;
}

} // namespace vt::automation
