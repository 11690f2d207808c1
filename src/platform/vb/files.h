#pragma once
// 8-bit text (CP1252) and the runtime's file statements: fixed-length random-access records
// (Open ... For Random Len=n, Get, Put, LOF) and line output for appending logs.
#include "platform/vb/error.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// CP1252 <-> text. Characters without a CP1252 code become "?". The five codes that CP1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, so every byte survives a round trip.
QByteArray ToCp1252(const QString& s);
QString FromCp1252(const QByteArray& b);
QChar Cp1252Char(int code);   // code 0..255
int Cp1252Code(QChar c);      // -1 when the character has no code

// A file opened For Random with a fixed record length. Records count from 1. Get of a record
// past the end (or of a partial last record) reads nothing and returns false. Put past the end
// extends the file, filling any gap with zero bytes. A record number below 1 or above 2147483647
// raises 63; a file that cannot be opened raises 76 (no such folder) or 75; use after close
// raises 52.
class RandomFile {
public:
    RandomFile(const QString& path, int recordLength);   // creates the file when missing
    ~RandomFile();
    RandomFile(const RandomFile&) = delete;
    RandomFile& operator=(const RandomFile&) = delete;

    int recordLength() const { return recordLength_; }
    long long lof() const;                       // length of the file in bytes
    long long recordCount() const;               // whole records only
    bool get(long long record, QByteArray* out); // exactly recordLength bytes
    void put(long long record, const QByteArray& data);  // padded with zero bytes or cut to length
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int recordLength_;
};

// Appends text lines in CP1252 ending in CR LF, as Print # on a file opened For Append.
// Returns false when the file cannot be opened or written.
bool AppendLine(const QString& path, const QString& line);
// The same on a file the caller opened for appending (the descriptor stays open).
bool AppendLine(int descriptor, const QString& line);

// The names in the folder the descriptor opened, "." and ".." left out, read through a duplicate of
// the descriptor (which stays open). False, with errno set, when the folder cannot be listed.
bool FolderNames(int descriptor, std::vector<std::string>& names);

// Removes everything inside the folder the descriptor opened, through that descriptor and those of
// its subfolders, never following a symbolic link (a link is removed, not what it names): what the
// folder's name has come to name since it was opened is never touched. The descriptor stays open.
// False when something could not be removed.
bool EmptyFolder(int descriptor);

// Empties the folder the descriptor opened (EmptyFolder), then removes its name `name` in the
// folder `parent` opened while that name still names it: a folder or a link another user put in its
// place is left. False when something inside could not be removed.
bool RemoveMadeFolder(int parent, const char* name, int descriptor);

// A descriptor of the caller's, closed with the object; -1 for none.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The path through the descriptor (kThroughDescriptor and its number), for what can only be given a
// path (the database engine, mkdtemp): it leads to what was opened, wherever its name has gone since.
inline constexpr std::string_view kThroughDescriptor = "/proc/self/fd/";
QByteArray ThroughDescriptor(int descriptor);

// A new folder of the user's own in the folder the descriptor `parent` opened, named <prefix> and
// six random characters (`name`), made by mkdtemp through that descriptor and then opened as
// OpenMadeFolder opens it. Its descriptor, or -1 with errno set.
int MakeNewFolder(int parent, const char* prefix, QByteArray& name);
// The folder `name` of `parent`, opened only as a folder just made: not a link, the user's, closed
// to others and empty. Another folder renamed into that name meanwhile (one of the user's own among
// them, which whatever is made in it and emptied from it would reach) is never taken: -1, EEXIST.
int OpenMadeFolder(int parent, const char* name);

// Writes `content` whole into a new file `name` of the folder the descriptor opened: created with
// exactly `mode`, never one that is there, never through a link, and forced to the disk. False,
// with errno set and no file left, when any of that fails (EEXIST: the name is taken).
bool WriteNewFile(int folder, const char* name, const QByteArray& content, unsigned mode);

// Fixed-length text fields of a record: the text in CP1252, cut or padded with blanks.
QByteArray FixedText(const QString& s, int length);

}  // namespace vb
