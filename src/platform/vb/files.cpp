/*
 * Converts text to and from CP1252 bytes, and builds the record files, line appends and
 * descriptor-based folder helpers on that conversion. RandomFile keeps one QFile in Impl beside
 * recordLength_; lof, get and put each check that it is open, and get and put then check the
 * record number before turning it into a byte offset. The folder helpers chain: MakeNewFolder
 * makes a folder through a descriptor path and accepts it only through OpenMadeFolder, which lists
 * it with FolderNames. RemoveMadeFolder empties through EmptyFolder, then removes the name only if
 * it still names the opened folder. WriteNewFile creates exclusively and deletes its file on any
 * failure.
 */
#include "platform/vb/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

// 0x80..0x9F of CP1252; the undefined codes keep the control character of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Record numbers are Longs: 1 to 2147483647.
void CheckRecordNumber(long long record) {
    if (record < 1 || record > 2147483647LL) Raise(63, QStringLiteral("Bad record number"));
}

}  // namespace

QChar Cp1252Char(int code) {
    // Code 0x85 reads kHigh[5]. Any other code keeps only its low byte, so 0x141 gives U+0041.
    if (code >= 0x80 && code <= 0x9F) return QChar(kHigh[static_cast<size_t>(code - 0x80)]);
    return QChar(static_cast<char16_t>(code & 0xFF));
}

int Cp1252Code(QChar c) {
    const char16_t u = c.unicode();
    // The five undefined codes sit in kHigh as their own control characters, so the search returns
    // them unchanged.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

QByteArray ToCp1252(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Skipping the low half makes a surrogate pair one character; its high half has no code,
        // so the pair writes a single '?'.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;  // one "?" per character
        const int code = Cp1252Code(c);
        out += static_cast<char>(code < 0 ? '?' : code);
    }
    return out;
}

QString FromCp1252(const QByteArray& b) {
    QString out;
    out.reserve(b.size());
    // The unsigned cast keeps bytes 0x80 and up in 128..255 rather than negative.
    for (char ch : b) out += Cp1252Char(static_cast<unsigned char>(ch));
    return out;
}

struct RandomFile::Impl {
    QFile file;
};

RandomFile::RandomFile(const QString& path, int recordLength)
    : impl_(std::make_unique<Impl>()), recordLength_(recordLength) {
    if (recordLength < 1) Raise(kErrInvalidProcedureCall);
    if (path.isEmpty()) Raise(kErrBadFileName);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) Raise(kErrPathNotFound);
    impl_->file.setFileName(path);
    // ReadWrite creates a missing file. The read-only fallback is only for an existing file, and
    // put on such a file raises through its isWritable check.
    if (!impl_->file.open(QIODevice::ReadWrite) && !(info.exists() && impl_->file.open(QIODevice::ReadOnly)))
        Raise(75);
}

RandomFile::~RandomFile() = default;

long long RandomFile::lof() const {
    if (!impl_->file.isOpen()) Raise(kErrBadFileName);
    return impl_->file.size();
}

long long RandomFile::recordCount() const { return lof() / recordLength_; }

bool RandomFile::get(long long record, QByteArray* out) {
    if (!impl_->file.isOpen()) Raise(kErrBadFileName);
    CheckRecordNumber(record);
    // Record 3 of length 10 starts at byte 20 and needs a file of at least 30 bytes. The largest
    // record number times an int length fits in long long.
    const long long pos = (record - 1) * recordLength_;
    // A 25-byte file with length 10 gives false for record 3, leaving *out untouched.
    if (pos + recordLength_ > impl_->file.size()) return false;
    if (!impl_->file.seek(pos)) Raise(75);
    const QByteArray data = impl_->file.read(recordLength_);
    if (data.size() != recordLength_) Raise(75);
    *out = data;
    return true;
}

void RandomFile::put(long long record, const QByteArray& data) {
    if (!impl_->file.isOpen()) Raise(kErrBadFileName);
    CheckRecordNumber(record);
    if (!impl_->file.isWritable()) Raise(75);
    const long long pos = (record - 1) * recordLength_;
    // Putting record 5 of length 10 into a 25-byte file first grows it to 40 bytes.
    if (pos > impl_->file.size() && !impl_->file.resize(pos)) Raise(75);   // the gap reads as zero bytes
    QByteArray rec = data.left(recordLength_);
    // "ab" with length 4 becomes "ab\0\0".
    if (rec.size() < recordLength_) rec.append(QByteArray(recordLength_ - rec.size(), '\0'));
    // The flush makes the record reach the file before put returns.
    if (!impl_->file.seek(pos) || impl_->file.write(rec) != recordLength_ || !impl_->file.flush()) Raise(75);
}

void RandomFile::close() { impl_->file.close(); }

namespace {
bool Append(QFile& file, const QString& line) {
    const QByteArray bytes = ToCp1252(line) + "\r\n";
    return file.write(bytes) == bytes.size() && file.flush();
}
}  // namespace

bool AppendLine(const QString& path, const QString& line) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && Append(file, line);
}

bool AppendLine(int descriptor, const QString& line) {
    QFile file;
    // DontCloseHandle keeps the caller's descriptor open when the local QFile is destroyed.
    return file.open(descriptor, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::DontCloseHandle) &&
           Append(file, line);
}

bool FolderNames(int descriptor, std::vector<std::string>& names) {
    // A listing's own descriptor, rewound: a duplicate shares its position.
    const int listing = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    // fdopendir owns the duplicate once it succeeds. On failure the duplicate is closed here, with
    // errno saved around close.
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        const int error = errno;
        if (listing >= 0) ::close(listing);
        errno = error;
        return false;
    }
    ::rewinddir(dir);
    for (;;) {
        // Clearing errno tells the end of the listing (null with errno 0) from a read error.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) break;
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;   // 0 at the listing's end
    ::closedir(dir);
    errno = error;
    return error == 0;
}

bool EmptyFolder(int descriptor) {
    std::vector<std::string> names;
    if (!FolderNames(descriptor, names)) return false;
    bool ok = true;
    for (const std::string& name : names) {
        // Plain unlinkat fails on a folder; only then is the name opened as a folder.
        if (::unlinkat(descriptor, name.c_str(), 0) == 0) continue;   // a file, or a link itself
        // O_NOFOLLOW makes the open fail if the name has become a link, so nothing it points to is
        // emptied.
        const int sub = ::openat(descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            ok = false;
            continue;
        }
        // The recursive call comes before "&& ok" so it runs even after an earlier failure. The
        // same holds for the unlinkat on the next line.
        ok = EmptyFolder(sub) && ok;
        ::close(sub);
        ok = ::unlinkat(descriptor, name.c_str(), AT_REMOVEDIR) == 0 && ok;
    }
    return ok;
}

bool RemoveMadeFolder(int parent, const char* name, int descriptor) {
    const bool emptied = EmptyFolder(descriptor);
    struct stat made {}, named {};
    // Device and inode must match what the descriptor opened; otherwise the name is left. The
    // result reports only the emptying.
    if (::fstat(descriptor, &made) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == made.st_dev && named.st_ino == made.st_ino)
        ::unlinkat(parent, name, AT_REMOVEDIR);
    return emptied;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

QByteArray ThroughDescriptor(int descriptor) {
    // Descriptor 7 gives "/proc/self/fd/7".
    return QByteArray(kThroughDescriptor.data(), static_cast<qsizetype>(kThroughDescriptor.size())) + QByteArray::number(descriptor);
}

int OpenMadeFolder(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    std::vector<std::string> names;
    // The folder is kept only if it belongs to the effective user, grants no group or other
    // permission bits, and lists as empty.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && FolderNames(fd, names) && names.empty())
        return fd;
    ::close(fd);
    errno = EEXIST;
    return -1;
}

int MakeNewFolder(int parent, const char* prefix, QByteArray& name) {
    // With prefix "t" and parent 5 the template is "/proc/self/fd/5/tXXXXXX". mkdtemp fills the
    // six X's in place, and the name is what follows the last '/'.
    QByteArray path = ThroughDescriptor(parent) + '/' + prefix + "XXXXXX";
    if (!::mkdtemp(path.data())) return -1;
    name = path.mid(path.lastIndexOf('/') + 1);
    return OpenMadeFolder(parent, name.constData());
}

bool WriteNewFile(int folder, const char* name, const QByteArray& content, unsigned mode) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;   // the umask may have taken bits
    for (qsizetype done = 0; !error && done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as EIO, so the loop cannot spin forever.
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += n;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) return true;
    ::unlinkat(folder, name, 0);
    errno = error;
    return false;
}

QByteArray FixedText(const QString& s, int length) {
    if (length <= 0) return QByteArray();
    QByteArray b = ToCp1252(s).left(length);
    // "abc" with length 5 gives "abc  ". Characters with no code have already become '?' before
    // the cut.
    if (b.size() < length) b.append(QByteArray(length - b.size(), ' '));
    return b;
}

}  // namespace vb
