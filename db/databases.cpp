#include "db/databases.h"

#include "platform/ado/ado.h"
#include "platform/ado/sqlite_files.h"
#include "platform/vb/error.h"
#include "platform/vb/files.h"
#include "platform/vb/scope_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

static void InitDbResources() { Q_INIT_RESOURCE(db); }

namespace db {

namespace {

QString ReadResource(const QString& name) {
    InitDbResources();
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly)) vb::Raise(vb::kErrFileNotFound, QStringLiteral("Missing schema script: ") + name);
    return QString::fromUtf8(f.readAll());
}

void RemoveDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// What the file is, in its own words: the embedded provider names a database by it when another
// station holds the file (the table KORV_BASE, not listed among the database's tables).
void Describe(const QString& folder, const QString& name, const QString& description) {
    RunScript(folder, name, QStringLiteral("CREATE TABLE KORV_BASE (DESCRIPCION varchar(80) NOT NULL)\nGO\n"
                                           "INSERT INTO KORV_BASE (DESCRIPCION) VALUES ('%1')\nGO\n").arg(description));
}

// Raises 75: what failed, and the system's reason `error` (the errno of the call that failed, read
// before anything else could change it).
[[noreturn]] void RaiseSystem(int error, const QString& what) {
    vb::Raise(75, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// The database file at the path, opened (created when missing, never removed) and set to WAL mode;
// `shown` names it in the failure.
void OpenEmpty(const QString& path, const QString& shown) {
    sqlite3* handle = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, ado::sqlite::FileSystem(file.constData()));
    if (rc == SQLITE_OK) sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) vb::Raise(vb::kErrPathNotFound, QStringLiteral("Cannot create the database ") + shown);
}

// The head-office schema in parts: the first half's tables, then those of the voucher engine
// (posting), the lot and series dialogs and the voucher entry support. Each part has its demo rows
// in <part>_demo.sql.
void FillHeadOffice(const QString& folder, const QString& name, bool demo) {
    static const char* const kParts[] = {"volma", "volma_posting", "volma_lots", "volma_vouchers"};
    for (const char* part : kParts) RunScript(folder, name, ReadResource(QLatin1String(part) + QStringLiteral(".sql")));
    Describe(folder, name, QStringLiteral("de la casa central"));
    if (demo) {
        for (const char* part : kParts)
            RunScript(folder, name, ReadResource(QLatin1String(part) + QStringLiteral("_demo.sql")));
    }
}

void FillInterface(const QString& folder, bool demo) {
    RunScript(folder, kInterfaceName, ReadResource(QStringLiteral("korvane_interfases.sql")));
    Describe(folder, kInterfaceName, QStringLiteral("de interfaz de las sucursales"));
    if (demo) RunScript(folder, kInterfaceName, ReadResource(QStringLiteral("korvane_interfases_demo.sql")));
}

// <name>.sqlite of the opened folder (`shown` names it) built whole apart by `fill`, in a new folder
// of its own inside it (the same file system), then linked under its name: a link never replaces a
// file, so one that appeared meanwhile is kept and this one dropped. That folder is made and filled
// through the opened folder's descriptor, then its own (the engine is given the path through it),
// never through a name another user of the folder could point elsewhere meanwhile; it is emptied
// through its descriptor too.
void LinkWhole(int folder, const QString& shown, const QString& name, const std::function<void(const QString&)>& fill) {
    QByteArray apartName;
    const vb::Descriptor fd(vb::MakeNewFolder(folder, ".korvane-nuevo-", apartName));
    if (!fd) {
        const int error = errno;
        RaiseSystem(error, QStringLiteral("Cannot create a folder of its own in ") + shown);
    }
    vb::ScopeGuard removeApart([&] { vb::RemoveMadeFolder(folder, apartName.constData(), fd.get()); });
    const QString apartShown = QDir(shown).filePath(QFile::decodeName(apartName));
    const QString apartPath = QFile::decodeName(vb::ThroughDescriptor(fd.get()));
    const QString fileName = name + QStringLiteral(".sqlite");
    const QString madePath = QDir(apartPath).filePath(fileName), madeShown = QDir(apartShown).filePath(fileName);
    OpenEmpty(madePath, madeShown);
    try {
        fill(apartPath);
    } catch (const vb::Error& e) {   // named as the operator knows the folder
        vb::Raise(e.number(), QString(e.description()).replace(apartPath, apartShown), e.source());
    }
    // What the engine still holds in its log goes into the file, and the file to the disk, before
    // the file has its name: the file alone is then the whole database.
    sqlite3* handle = nullptr;
    const QByteArray madeFile = QFile::encodeName(madePath);
    int rc = sqlite3_open_v2(madeFile.constData(), &handle, SQLITE_OPEN_READWRITE, ado::sqlite::FileSystem(madeFile.constData()));
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) vb::Raise(75, QStringLiteral("Cannot complete the database ") + madeShown);
    const QByteArray file = QFile::encodeName(fileName);
    const int madeFd = ::openat(fd.get(), file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = madeFd >= 0 && ::fsync(madeFd) == 0;
    const int syncError = errno;
    if (madeFd >= 0) ::close(madeFd);
    if (!synced) RaiseSystem(syncError, QStringLiteral("Cannot write the database ") + madeShown);
    // A link never replaces a file; where the file system has no links, a rename that never does.
    int named = ::linkat(fd.get(), file.constData(), folder, file.constData(), 0);
    if (named != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS))
        named = ::renameat2(fd.get(), file.constData(), folder, file.constData(), RENAME_NOREPLACE);
    const int nameError = errno;
    if (named != 0 && nameError != EEXIST) RaiseSystem(nameError, QStringLiteral("Cannot create the database ") + QDir(shown).filePath(fileName));
    ::fsync(folder);   // the new name on the disk too
}

// The folder's entries named <name>.sqlite in any letters.
QStringList Named(const std::vector<std::string>& entries, const QString& name) {
    const QString file = name + QStringLiteral(".sqlite");
    QStringList r;
    for (const std::string& entry : entries) {
        const QString f = QFile::decodeName(entry.c_str());
        if (f.compare(file, Qt::CaseInsensitive) == 0) r << f;
    }
    return r;
}

// The folder's entries, listed through its descriptor; `shown` names it in the failure.
std::vector<std::string> Entries(int folder, const QString& shown) {
    std::vector<std::string> names;
    if (!vb::FolderNames(folder, names)) {
        const int error = errno;
        RaiseSystem(error, QStringLiteral("Cannot list the folder ") + shown);
    }
    return names;
}

// In a folder another user may write, a demo file (or its log, journal or shared-memory file) that is
// not the user's own regular file is refused, never opened: anyone who may write there could have
// put a file of theirs, or a link to a database of the user's, under that name.
void RefuseOthersFiles(int folder, const QString& shown, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const QString f = QFile::decodeName(entry.c_str());
        bool demo = false;
        for (const QString& name : {kHeadOfficeName, kInterfaceName})
            for (const char* part : {"", "-wal", "-shm", "-journal"})
                demo = demo || f.compare(name + QStringLiteral(".sqlite") + QLatin1String(part), Qt::CaseInsensitive) == 0;
        struct stat st {};
        if (!demo) continue;
        if (::fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ? errno == ENOENT : S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            continue;   // gone since the listing (a log its connection removed), or the user's own file
        vb::Raise(75, QStringLiteral("%1 is %2: in a folder others may write, only a demo file of your own is used")
                          .arg(QDir(shown).filePath(f), S_ISLNK(st.st_mode) ? QStringLiteral("a link") : QStringLiteral("not a file of yours")));
    }
}

}  // namespace

QStringList DatabaseFiles(const QString& folder, const QString& name) {
    const vb::Descriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd && errno == ENOENT) return {};
    if (!fd) {
        const int error = errno;
        RaiseSystem(error, QStringLiteral("Cannot list the folder ") + folder);
    }
    return Named(Entries(fd.get(), folder), name);
}

QString CreateEmpty(const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder)) vb::Raise(vb::kErrPathNotFound, QStringLiteral("Cannot create the folder ") + folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    // Remove any file of the same name in another case, so that the name finds this one.
    for (const QString& f : DatabaseFiles(folder, name)) RemoveDatabaseFiles(QDir(folder).filePath(f));
    RemoveDatabaseFiles(path);
    OpenEmpty(path, path);
    return path;
}

void RunScript(const QString& folder, const QString& name, const QString& script) {
    auto cn = ado::Connection::Create();
    cn->Open(ConnectionText(folder, name));
    QString batch;
    auto flush = [&] {
        if (!batch.trimmed().isEmpty()) cn->Execute(batch);
        batch.clear();
    };
    cn->BeginTrans();
    try {
        for (const QString& line : script.split(QLatin1Char('\n'))) {
            if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                flush();
                continue;
            }
            batch += line;
            batch += QLatin1Char('\n');
        }
        flush();
        cn->CommitTrans();
    } catch (...) {
        cn->RollbackTrans();
        throw;
    }
    cn->Close();
}

QString CreateHeadOffice(const QString& folder, const QString& name, bool demo) {
    const QString path = CreateEmpty(folder, name);
    FillHeadOffice(folder, name, demo);
    return path;
}

QString CreateInterface(const QString& folder, bool demo) {
    const QString path = CreateEmpty(folder, kInterfaceName);
    FillInterface(folder, demo);
    return path;
}

void CreateDemo(const QString& folder) {
    CreateHeadOffice(folder, kHeadOfficeName, true);
    CreateInterface(folder, true);
}

void CreateMissingDemo(const QString& folder) {
    if (!QDir().mkpath(folder)) vb::Raise(vb::kErrPathNotFound, QStringLiteral("Cannot create the folder ") + folder);
    // Opened once: what is checked, read and made below goes through what was opened.
    const vb::Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!opened || ::fstat(opened.get(), &st) != 0) {
        const int error = errno;
        RaiseSystem(error, QStringLiteral("Cannot list the folder ") + folder);
    }
    const std::vector<std::string> entries = Entries(opened.get(), folder);
    const bool headOffice = Named(entries, kHeadOfficeName).isEmpty();
    const bool interface = Named(entries, kInterfaceName).isEmpty();
    // Where anyone may rename what is in the folder (anyone may write it, without the sticky bit),
    // anyone could put another file in the place of one made there before it is used: none is made.
    if ((headOffice || interface) && (st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX))
        vb::Raise(75, QStringLiteral("Anyone may write the folder %1: no demo file is made there").arg(folder));
    if (headOffice)
        LinkWhole(opened.get(), folder, kHeadOfficeName, [](const QString& apart) { FillHeadOffice(apart, kHeadOfficeName, true); });
    if (interface) LinkWhole(opened.get(), folder, kInterfaceName, [](const QString& apart) { FillInterface(apart, true); });
    // The files as they are now, after the build: in a folder another user owns (root aside) or may
    // write, one may have been put under a demo file's name meanwhile, where a link keeps it.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) || (st.st_uid != ::geteuid() && st.st_uid != 0))
        RefuseOthersFiles(opened.get(), folder, Entries(opened.get(), folder));
}

QString ConnectionText(const QString& folder, const QString& name, const QString& user, const QString& password) {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + folder + QStringLiteral(";Database =") + name +
           QStringLiteral(";UId=") + user + QStringLiteral(";Pwd=") + password + QStringLiteral(";");
}

}  // namespace db
