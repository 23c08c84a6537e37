// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/DataFiles.h"

#include "data/RunFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The installed data folder, relative to the program's folder (<prefix>/bin) or absolute.
#ifndef VANTOREL_DATA_DIR
#define VANTOREL_DATA_DIR "../share/vantorel"
#endif

namespace vt {

namespace {

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object (command-line tools, early start): ask the kernel.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

QString EnvPath(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // The XDG rules say a relative path in these variables is invalid and must be ignored.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

std::optional<DataPlaces>& Override()
{
    static std::optional<DataPlaces> places;
    return places;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

// This user's login name (the user number when it has none).
QString UserName()
{
    std::vector<char> buffer(16384);
    struct passwd entry
    {
    };
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return QFile::decodeName(found->pw_name);
    return QString::number(::getuid());
}

bool IsWritableFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st
    {
    };
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(native.constData(), W_OK | X_OK) == 0;
}

} // namespace

DataPlaces DefaultDataPlaces()
{
    DataPlaces places;
    places.programFolder = ExecutableFolder();
    places.installedFolder =
        QDir::cleanPath(QDir(places.programFolder).filePath(QStringLiteral(VANTOREL_DATA_DIR)));
    QString dataHome = EnvPath("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + u"/.local/share";
    places.userFolder = dataHome + u"/vantorel";
    const QString runtime = EnvPath("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        // The folder Qt's own runtime location falls back to: the program then makes one
        // private folder, not two.
        places.runtimeFolder = QDir::tempPath() + u"/runtime-" + UserName();
    } else {
        places.runtimeFolder = runtime + u"/vantorel";
    }
    return places;
}

const DataPlaces& CurrentDataPlaces()
{
    static const DataPlaces defaults = DefaultDataPlaces();
    const auto& places = Override();
    return places ? *places : defaults;
}

void SetDataPlaces(const DataPlaces& places)
{
    Override() = places;
}

void ResetDataPlaces()
{
    Override().reset();
}

QString MakeProgramPath(const QString& name)
{
    return JoinPath(CurrentDataPlaces().programFolder, name);
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    // Iterative glob match with one backtrack point (the last '*'): linear in practice, never
    // exponential.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' ||
             (pattern[p] != u'*' && pattern[p].toCaseFolded() == name[n].toCaseFolded()))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

namespace {

// The path of the entry of `folder` that `matches` accepts, the first by byte order of the name
// when several do; empty when none does. Every kind of entry counts (files, folders, links,
// dangling links), as the handheld's file search reported them.
template <typename Match> QString FirstEntry(const QString& folder, Match matches)
{
    // A plain directory read: this runs before every read of a data file, and names are all it
    // needs (no file information per entry).
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                  &::closedir);
    if (!dir)
        return {};
    QByteArray bestBytes;
    QString best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArrayView bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        if (!best.isEmpty() && bytes >= QByteArrayView(bestBytes))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (matches(name)) {
            best = name;
            bestBytes = bytes.toByteArray();
        }
    }
    return best.isEmpty() ? QString() : JoinPath(folder, best);
}

} // namespace

QString FindDataFile(const QString& pattern)
{
    if (pattern.isEmpty() || pattern.contains(u'/'))
        return {};
    const DataPlaces& places = CurrentDataPlaces();
    for (const QString* folder :
         {&places.programFolder, &places.installedFolder, &places.userFolder}) {
        if (folder->isEmpty())
            continue;
        const QString found = FirstEntry(
            *folder, [&pattern](const QString& name) { return MatchesPattern(name, pattern); });
        if (!found.isEmpty())
            return found;
    }
    return {};
}

int MakeFolder(const QString& folder, QString* failedAt)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    qsizetype at = 0;
    while (at >= 0) {
        at = clean.indexOf(u'/', at + 1);
        const QString part = at < 0 ? clean : clean.left(at);
        const QByteArray native = QFile::encodeName(part);
        if (::mkdir(native.constData(), 0700) == 0)
            continue;
        int error = errno;
        struct stat st
        {
        };
        if (error == EEXIST)
            error = ::stat(native.constData(), &st) != 0 ? errno
                    : !S_ISDIR(st.st_mode)               ? ENOTDIR
                                                         : 0;
        if (error != 0) {
            if (failedAt)
                *failedAt = part;
            return error;
        }
    }
    return 0;
}

QString CompanionFile(const QString& path, DbFile file)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    const auto parts = ParseDbFileName(path.mid(slash + 1));
    if (!parts)
        return {};
    const QString wanted = DbFileName(parts->name, file);
    return FirstEntry(folder, [&wanted](const QString& entry) {
        return entry.compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

QString MapDbFor(const QString& dataPath)
{
    const QString own = CompanionFile(dataPath, DbFile::Maps);
    return own.isEmpty() ? FindDataFile(DbFilePattern(DbFile::Maps)) : own;
}

bool IsPortableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString marker = QString::fromUtf16(kPortableMarkerName);
    const QString database = DbFilePattern(DbFile::Data);
    return !FirstEntry(folder, [&](const QString& name) {
                return name == marker || MatchesPattern(name, database);
            }).isEmpty();
}

BookmarkPlace ChooseBookmarkPlace()
{
    const DataPlaces& places = CurrentDataPlaces();
    const QString program = places.programFolder;
    const bool programWritable = !program.isEmpty() && IsWritableFolder(program);
    if (programWritable && IsPortableFolder(program))
        return {program, {}};
    const QString fileName = QString::fromUtf16(kBookmarkFileName);
    const QString earlier = programWritable ? JoinPath(program, fileName) : QString();
    const bool earlierExists = !earlier.isEmpty() && QFileInfo(earlier).isFile() &&
                               QDir::cleanPath(program) != QDir::cleanPath(places.userFolder);
    const auto userUsable = [&places] {
        return !places.userFolder.isEmpty() && MakeFolder(places.userFolder) == 0 &&
               IsWritableFolder(places.userFolder);
    };
    if (!earlierExists)
        return {userUsable() ? places.userFolder : QString(), {}};
    if (!QFileInfo::exists(JoinPath(places.userFolder, fileName)) || !userUsable())
        return {program, {}};
    return {places.userFolder, earlier};
}

std::optional<QString> BookmarkFolder()
{
    BookmarkPlace place = ChooseBookmarkPlace();
    if (place.folder.isEmpty())
        return std::nullopt;
    return std::move(place.folder);
}

namespace {

// `folder` made when missing (mode 0700, its parents too) and then usable as a private folder:
// a real directory (not a symbolic link) owned by this user; a wider mode is narrowed to 0700.
bool MakePrivateFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        // The parent may be missing (e.g. a test or an unusual XDG_RUNTIME_DIR).
        if (MakeFolder(QFileInfo(folder).absolutePath()) != 0 ||
            ::mkdir(native.constData(), 0700) != 0)
            return false;
    }
    // Verify through a descriptor so the checks and the mode change apply to one object.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ours && (st.st_mode & 077) != 0)
        ours = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ours;
}

// The fresh folders made this run in place of a runtime folder that could not be used, by the
// runtime folder they stand for; each is removed (with what is left in it) when the program
// ends.
class CFreshFolders final
{
public:
    ~CFreshFolders()
    {
        for (const auto& [configured, fresh] : folders)
            QDir(fresh).removeRecursively();
    }
    std::map<QString, QString> folders;
};

CFreshFolders& FreshFolders()
{
    static CFreshFolders fresh;
    return fresh;
}

} // namespace

std::optional<QString> PrivateRuntimeFolder()
{
    const QString folder = CurrentDataPlaces().runtimeFolder;
    if (folder.isEmpty())
        return std::nullopt;
    auto& fresh = FreshFolders().folders;
    if (const auto made = fresh.find(folder); made != fresh.end()) {
        if (MakePrivateFolder(made->second))
            return made->second;
        fresh.erase(made); // gone meanwhile
    }
    if (MakePrivateFolder(folder))
        return folder;
    // The place is taken (another user's folder, a link, a file): a folder of our own beside
    // it, under a name nobody can take first, for the rest of this run.
    if (MakeFolder(QFileInfo(folder).absolutePath()) != 0)
        return std::nullopt;
    // The process number in the name lets a later run remove it when this one could not.
    QByteArray name = QFile::encodeName(folder + u'-' + QString::number(::getpid()) + u"-XXXXXX");
    if (!::mkdtemp(name.data()))
        return std::nullopt;
    NoteRunFile(QFile::decodeName(name), true);
    return fresh[folder] = QFile::decodeName(name);
}

std::optional<QString> MapBitmapPath()
{
    const auto folder = PrivateRuntimeFolder();
    if (!folder)
        return std::nullopt;
    // One name per running copy: two copies never write over each other's bitmap.
    const QString path = JoinPath(*folder, QString::fromUtf16(kMapBitmapStem) + u'-' +
                                               QString::number(::getpid()) + u".bmp");
    NoteRunFile(path, false);
    return path;
}

} // namespace vt
