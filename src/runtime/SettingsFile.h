#pragma once
// The per-user settings file of an application: <config folder>/Corvandel/<app>.conf, an INI
// file of [section] headers and key=value lines, as QSettings reads and writes it.
//
// A value is read whole: text in double quotes, backslash escapes and the ", " that separates
// the parts of a list are read as QSettings reads them, and the parts of a list are joined
// again with ",", so that a value holding commas (an Argon2id string typed by hand) reads as
// it was written, quoted or not. A write replaces the line of its own key, or adds one, and
// leaves every other byte of the file as it was: a value the program never sets is never
// rewritten.
#include <QByteArray>
#include <QString>

#include <functional>

#include <optional>

namespace rt {

class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return path_; }

    // A key as read from the file.
    struct Lookup {
        // NotSet: no file, or no such key in it. Unreadable: something is there under the
        // file's name that cannot be read whole (no regular file, far larger than any
        // settings file, not readable by this account, a read error).
        enum State { NotSet, Set, Unreadable } state = NotSet;
        QString value;       // as QSettings reads it (see above)
        QString asWritten;   // the text after "=" as it stands, or inside its quotes
        // readIni(): how many parts the value has (more than one: a list, joined with ","), and
        // for a line that cannot be read (Unreadable), its number from 1 and its text.
        int parts = 1;
        int line = 0;
        QString lineText;
        // readIni(): the file is no text that can be read as settings (UTF-16, another encoding,
        // binary bytes), and what `line` holds that is not ("it is saved as UTF-16"); lineText is
        // then empty.
        QString notText;
    };
    // `names` Qt::CaseInsensitive reads the file as INI files are read on Windows: a section
    // or key written in another letter case ([access], passwordfile=) is the same one.
    Lookup lookup(const QString& section, const QString& key, Qt::CaseSensitivity names = Qt::CaseSensitive) const;
    // The key as QSettings reads the file as an INI file (QSettings(path, IniFormat)), matched in
    // any letter case: see readIni(). The file is read as lookup() reads it, a regular file of at
    // most kMaxBytes, and one that cannot be read is Unreadable.
    Lookup lookupIni(const QString& section, const QString& key) const;
    // The key in a file's bytes as QSettings reads an INI file: "[General]" with
    // "Test\AccessCode=" is the key Test/AccessCode, as "[Test]" with "AccessCode=" is; a ";"
    // outside quotes begins a comment; quotes, escapes and a list's parts (commas outside quotes)
    // are read as QSettings reads them, the parts joined with "," (`parts` counts them). Section
    // and key are matched in any letter case, the one on the later line winning. A line that
    // holds the key's name but that such a reading cannot take as one line of its own (no "=",
    // or a quote left open or a "\" at its end, so that it runs on into the lines after it or
    // swallows the key's line) makes the key Unreadable, with that line's number and text. So
    // does, for every key, a file that is no UTF-8 text (UTF-16 with or without its mark, another
    // encoding, a control character such as a binary file holds): its first such line, and
    // `notText` says what it holds. A UTF-8 byte-order mark at the start is read past.
    static Lookup readIni(const QByteArray& file, const QString& section, const QString& key);
    // The value of the key; nullopt when it is not set or the file cannot be read.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets the key, making the file and its folder when missing; nothing is written when the
    // file holds that value already. Changes are made one at a time, under the lock of the file
    // beside it named as it is with ".lock" added (rt::LockFile). Throws rt::RuntimeError when
    // the file cannot be written, rt::FileLocked when another program holds that lock far too
    // long, or at once when `waitForLock` is false.
    // `wanted`, when given, is asked once the lock is held: false leaves the file as it is.
    void setValue(const QString& section, const QString& key, const QString& value, bool waitForLock = true,
                  const std::function<bool()>& wanted = {}) const;

    // The key's value in a file's bytes ("General" is the part before the first header). A
    // UTF-8 byte-order mark at the start of the file is no part of its first line.
    static std::optional<QString> find(const QByteArray& file, const QString& section, const QString& key);
    // The file's bytes with the key set: its line replaced, or added at the end of its
    // section, or a new section added at the end of the file.
    static QByteArray withValue(const QByteArray& file, const QString& section, const QString& key,
                                const QString& value);
    // A value's text after the "=" as QSettings reads it, a list's parts joined with ",".
    static QString unescaped(const QByteArray& raw);
    // The text after a key's "=", blanks at both ends removed (a later line of the key wins).
    static std::optional<QByteArray> findRaw(const QByteArray& file, const QString& section, const QString& key,
                                             Qt::CaseSensitivity names = Qt::CaseSensitive);
    // A value as written: a value in double quotes whole is read as QSettings reads it, any
    // other is taken as it stands, commas, blanks and all.
    static QString asWritten(const QByteArray& raw);
    // A text as QSettings writes it after the "=".
    static QByteArray escaped(const QString& value);

    // A settings file is a few lines, a few kilobytes at most; anything this large is not one.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

private:
    // Nothing at all is under the file's name.
    bool absent() const;
    QString path_;
};

// A setting of the whole machine as rt::LookUpMachineSetting finds it (runtime/Services.h), each
// file read with SettingsFile::lookupIni: with the parts of its value and, for a line that cannot
// be read, that line. `store` is set to the file it comes from (empty: NotSet).
SettingsFile::Lookup machineSetting(const QString& app, const QString& section, const QString& key, QString* store);

// Whether every setting the real settings service saved (makeRealSettings) is written, or has
// failed: none is waiting to be written any more.
bool settingsWritten();

} // namespace rt
