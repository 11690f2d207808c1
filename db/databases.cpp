#include "db/databases.h"

#include "platform/ado/ado.h"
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

// The database file at the path, opened (created when missing, never removed) and set to WAL mode.
void OpenEmpty(const QString& path) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) vb::Raise(vb::kErrPathNotFound, QStringLiteral("Cannot create the database ") + path);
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

// <folder>/<name>.sqlite built whole apart by `fill`, in a new folder of its own inside `folder`
// (the same file system), then linked under its name: a link never replaces a file, so one that
// appeared meanwhile is kept and this one dropped. The folder apart is emptied through the
// descriptor opened when it was made, never through its name.
void LinkWhole(const QString& folder, const QString& name, const std::function<void(const QString&)>& fill) {
    QByteArray apart = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".korvane-nuevo-XXXXXX")));
    if (!::mkdtemp(apart.data())) {
        const int error = errno;
        RaiseSystem(error, QStringLiteral("Cannot create a folder in ") + folder);
    }
    const int fd = ::open(apart.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    vb::ScopeGuard removeApart([&] {
        if (fd >= 0) {
            vb::EmptyFolder(fd);
            ::close(fd);
        }
        ::rmdir(apart.constData());   // an empty folder; never follows a link
    });
    const QString apartPath = QFile::decodeName(apart);
    if (fd < 0) RaiseSystem(openError, QStringLiteral("Cannot open the folder ") + apartPath);
    const QString made = QDir(apartPath).filePath(name + QStringLiteral(".sqlite"));
    OpenEmpty(made);
    fill(apartPath);
    // What the engine still holds in its log goes into the file, and the file to the disk, before
    // the file has its name: the file alone is then the whole database.
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(made).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) vb::Raise(75, QStringLiteral("Cannot complete the database ") + made);
    const QByteArray file = QFile::encodeName(name + QStringLiteral(".sqlite"));
    const QByteArray target = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".sqlite")));
    const int madeFd = ::openat(fd, file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = madeFd >= 0 && ::fsync(madeFd) == 0;
    const int syncError = errno;
    if (madeFd >= 0) ::close(madeFd);
    if (!synced) RaiseSystem(syncError, QStringLiteral("Cannot write the database ") + made);
    // A link never replaces a file; where the file system has no links, a rename that never does.
    int named = ::linkat(fd, file.constData(), AT_FDCWD, target.constData(), 0);
    if (named != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS))
        named = ::renameat2(fd, file.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    const int nameError = errno;
    if (named != 0 && nameError != EEXIST) RaiseSystem(nameError, QStringLiteral("Cannot create the database ") + QFile::decodeName(target));
    // The new name on the disk too.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

QStringList DatabaseFiles(const QString& folder, const QString& name) {
    const QString archivo = name + QStringLiteral(".sqlite");
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return {};
    std::vector<std::string> names;
    const bool listed = fd >= 0 && vb::FolderNames(fd, names);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!listed) RaiseSystem(error, QStringLiteral("Cannot list the folder ") + folder);
    QStringList r;
    for (const std::string& entrada : names) {
        const QString f = QFile::decodeName(entrada.c_str());
        if (f.compare(archivo, Qt::CaseInsensitive) == 0) r << f;
    }
    return r;
}

QString CreateEmpty(const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder)) vb::Raise(vb::kErrPathNotFound, QStringLiteral("Cannot create the folder ") + folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    // Remove any file of the same name in another case, so that the name finds this one.
    for (const QString& f : DatabaseFiles(folder, name)) RemoveDatabaseFiles(QDir(folder).filePath(f));
    RemoveDatabaseFiles(path);
    OpenEmpty(path);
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
    const bool headOffice = DatabaseFiles(folder, kHeadOfficeName).isEmpty();
    const bool interface = DatabaseFiles(folder, kInterfaceName).isEmpty();
    // A file is made through names in the folder: where anyone may rename them (a folder anyone may
    // write, without the sticky bit), none is made.
    struct stat st {};
    if ((headOffice || interface) && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_IWOTH) &&
        !(st.st_mode & S_ISVTX))
        vb::Raise(75, QStringLiteral("Anyone may write the folder %1: no demo file is made there").arg(folder));
    if (headOffice) LinkWhole(folder, kHeadOfficeName, [](const QString& apart) { FillHeadOffice(apart, kHeadOfficeName, true); });
    if (interface) LinkWhole(folder, kInterfaceName, [](const QString& apart) { FillInterface(apart, true); });
}

QString ConnectionText(const QString& folder, const QString& name, const QString& user, const QString& password) {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + folder + QStringLiteral(";Database =") + name +
           QStringLiteral(";UId=") + user + QStringLiteral(";Pwd=") + password + QStringLiteral(";");
}

}  // namespace db
