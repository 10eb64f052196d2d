#include <gtest/gtest.h>

#include "formats/ExerciseTypes.h"
#include "runtime/Installed.h"
#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "runtime/ServicesImpl.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileChooser.h"
#include "runtime/Form.h"
#include "runtime/SettingsFile.h"
#include "testkit/Doubles.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

// Sets an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// A data folder of the user's own, and a PATH where no update tool is found (so that the
// registration starts nothing), for the life of the object.
struct UserData {
    QTemporaryDir data, emptyPath;
    EnvOverride xdg{"XDG_DATA_HOME", data.path().toUtf8()};
    EnvOverride path{"PATH", emptyPath.path().toUtf8()};
};

// Registers `program` through the real service, as a start page does on the screen's thread,
// and waits for the work it leaves to the file executor.
void registerNow(const QString& program, const QStringList& extensions)
{
    rt::makeRealRegistration()->registerFileTypes(program, extensions);
    tk::fileWorkDone();
}

// What a MIME package declares of each type; `error` tells when it does not parse.
struct DeclaredType {
    QString comment, icon;
    QStringList globs;
};
std::map<QString, DeclaredType> declaredTypes(const QString& xml, QString* error)
{
    std::map<QString, DeclaredType> types;
    QXmlStreamReader r(xml);
    DeclaredType* current = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("mime-type"))
            current = &types[r.attributes().value("type").toString()];
        else if (current && r.name() == QLatin1String("glob"))
            current->globs << r.attributes().value("pattern").toString();
        else if (current && r.name() == QLatin1String("icon"))
            current->icon = r.attributes().value("name").toString();
        else if (current && r.name() == QLatin1String("comment"))
            current->comment = r.readElementText();
    }
    *error = r.hasError() ? r.errorString() : QString();
    return types;
}

// Puts a file at `path`, making its folders.
void putFile(const QString& path, const QByteArray& bytes = "")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    tk::putFileBytes(path, bytes);
}

// The desktop's indexes of an installed tree, as update-mime-database and
// update-desktop-database make them: the MIME cache of the installed file types (made from
// resources/desktop/corvandel-play.xml) and the entries that open each type.
QByteArray installedMimeCache()
{
    QFile f(QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/runtime/data/mime/mime.cache"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
const QByteArray kEntriesIndex = "[MIME Cache]\napplication/x-corvandel-qtx=corvandel-play.desktop;\n"
                                 "application/x-corvandel-qxl=other.desktop;corvandel-play.desktop;\n";

} // namespace

TEST(Services, FileDialogFilterConversion)
{
    const struct {
        QString in;
        QStringList out;
    } cases[] = {
        {"Text Match (*.QXL)|*.QXL", {"Text Match (*.QXL) (*.QXL)"}},
        {"Pictures|*.BMP;*.JPG;*.GIF|All|*.*", {"Pictures (*.BMP *.JPG *.GIF)", "All (*.*)"}},
        {"Sounds|*.wav; *.mp3", {"Sounds (*.wav *.mp3)"}},
        {"", {}},
        {"Dangling description", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::toQtNameFilters(c.in), c.out) << c.in.toStdString();
}

TEST(Services, AMessageBoxGivenAnEmptyTitleShowsABlankBarNotTheProgramsName)
{
    // The window system puts the program's name in place of an empty title.
    for (const QString& empty : {QString(), QString("")}) {
        const QString shown = rt::messageBoxWindowTitle(empty, "Corvandel Play");
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.trimmed().isEmpty());
    }
    EXPECT_EQ(rt::messageBoxWindowTitle(std::nullopt, "Corvandel Play"), "Corvandel Play");
    EXPECT_EQ(rt::messageBoxWindowTitle(QString("Game Over!"), "Corvandel Play"), "Game Over!");
}

TEST(Services, AMessageBoxIsWideEnoughForItsTitleInTheBarsBoldFontAndTheBarsButtons)
{
    QFont bar("DejaVu Sans", 9);
    QFont bold = bar;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int last = 0;
    for (const QString& title : {QString(), QString("C"), QString("Game Over!"), QString("Corvandel Create"),
                                 QString("0%  No correct answers!  Try again another day")}) {
        const int width = rt::messageBoxTitleWidth(title, bar);
        // The whole title, and an icon and three buttons as tall as the bar is.
        EXPECT_GE(width, fm.horizontalAdvance(title) + 4 * (fm.height() + 4)) << title.toStdString();
        EXPECT_GT(width, last) << title.toStdString();
        last = width;
    }
}

TEST(Services, TheOpenAndSaveDialogsShowLongNamesSizesAndDatesUncut)
{
    QTemporaryDir dir;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Open");
        rt::FileDialogRequest request;
        request.save = save;
        request.initDir = dir.path();
        rt::FileChooser dlg(request);
        dlg.show();
        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("fileChooserList"));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_EQ(tree->columnCount(), 4);   // name, size, type and date
        const QFontMetrics fm(tree->font());
        const QHeaderView* header = tree->header();
        const auto fits = [&](int column, const QString& text) {
            EXPECT_GE(header->sectionSize(column), fm.horizontalAdvance(text) + 16) << text.toStdString();
        };
        fits(0, QStringLiteral("Les verbes irréguliers - révision.QXL"));
        fits(1, QLocale::system().formattedDataSize(qint64(512) * 1000 * 1000));
        fits(3, QLocale::system().toString(QDateTime(QDate(2026, 12, 14), QTime(22, 48)), QLocale::ShortFormat));
        // The date column ends inside the view: nothing to scroll to.
        EXPECT_LE(header->sectionPosition(3) + header->sectionSize(3), tree->viewport()->width());
        dlg.hide();
    }
}

TEST(Services, RegistrationWritesMimePackageAndDesktopEntry)
{
    UserData user;
    ASSERT_TRUE(user.data.isValid() && user.emptyPath.isValid());
    const QTemporaryDir& data = user.data;

    registerNow("/tmp/old place/CorvandelPlay", {"QXL", "QXP"});
    registerNow("/opt/my apps/CorvandelPlay", {"QXL", "QTX", "_XL"});

    // The package parses and declares one type per extension with both cases of glob.
    QString error;
    std::map<QString, QStringList> globs;
    for (const auto& [type, declared] :
         declaredTypes(readAll(data.path() + "/mime/packages/" + rt::kMimePackageFile), &error))
        globs[type] = declared.globs;
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::map<QString, QStringList> expected = {
        {"application/x-corvandel-qxl", {"*.QXL", "*.qxl"}},
        {"application/x-corvandel-qtx", {"*.QTX", "*.qtx"}},
        {"application/x-corvandel-_xl", {"*._XL", "*._xl"}},
    };
    EXPECT_EQ(globs, expected);

    // The desktop entry is rewritten with the new program, quoted because of the blank.
    const QString desktop = readAll(data.path() + "/applications/" + rt::kDesktopFile);
    EXPECT_TRUE(desktop.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(desktop.contains("\nName=Corvandel Play\n"));
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/my apps/CorvandelPlay\" %f\n")) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(
        "\nMimeType=application/x-corvandel-qxl;application/x-corvandel-qtx;application/x-corvandel-_xl;\n"));
    EXPECT_FALSE(desktop.contains("old place"));
}

TEST(Services, RegistrationRemovesOnlyItsOwnOldLeftoversOfAKilledStart)
{
    UserData user;
    ASSERT_TRUE(user.data.isValid() && user.emptyPath.isValid());
    const QTemporaryDir& data = user.data;
    const QString packages = data.path() + "/mime/packages/", apps = data.path() + "/applications/";
    ASSERT_TRUE(QDir().mkpath(packages) && QDir().mkpath(apps));
    const QString mime = QLatin1String(rt::kMimePackageFile), desktop = QLatin1String(rt::kDesktopFile);
    const QStringList old{packages + mime + ".a1B2c3", apps + desktop + ".Zz9Yy8"};
    const QStringList kept{
        packages + mime + ".Fresh1",     // written a moment ago: a start may still be writing it
        packages + "other.xml.a1B2c3",   // another program's
        packages + mime + ".a1B2c",      // not of the form
        packages + mime + ".a1-2c3",
    };
    for (const QString& f : old + kept)
        tk::putFileBytes(f, "<mime-info/>");
    ASSERT_TRUE(QDir().mkpath(packages + mime + ".Dir123"));   // a folder of the form
    const timespec times[2] = {{::time(nullptr) - 180, 0}, {::time(nullptr) - 180, 0}};
    for (const QString& f : old + kept.mid(1) + QStringList{packages + mime + ".Dir123"})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0) << f.toStdString();

    registerNow("/opt/CorvandelPlay", {"QXL"});
    for (const QString& f : old)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(packages + mime + ".Dir123").isDir());
    EXPECT_TRUE(QFileInfo::exists(packages + mime));
}

// The file types installed with the programs are those the registration writes for the user,
// each with an icon of its own type drawn for it; the user's copy, of the same name, stands in
// the installed one's place.
TEST(Services, TheInstalledFileTypesAreThoseRegisteredForTheUserWithIcons)
{
    UserData user;
    ASSERT_TRUE(user.data.isValid() && user.emptyPath.isValid());
    const QTemporaryDir& data = user.data;
    registerNow("/opt/CorvandelPlay", registeredExtensions());

    const QString desktop = QStringLiteral(CORVANDEL_SOURCE_DIR "/resources/desktop/");
    QString error;
    const auto installed = declaredTypes(readAll(desktop + rt::kMimePackageFile), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto registered = declaredTypes(readAll(data.path() + "/mime/packages/" + rt::kMimePackageFile), &error);
    ASSERT_EQ(installed.size(), registered.size());
    ASSERT_EQ(installed.size(), registeredExtensions().size());
    for (const auto& [type, declared] : registered) {
        SCOPED_TRACE(type.toStdString());
        ASSERT_EQ(installed.count(type), 1u);
        const DeclaredType& mine = installed.at(type);
        EXPECT_EQ(mine.comment, declared.comment);
        EXPECT_EQ(mine.globs, declared.globs);
        // A single-game file ("_XL") shows the icon of its exercise type (".QXL").
        const QString extension = type.mid(type.lastIndexOf(u'-') + 1).toUpper();
        const ExerciseTypeInfo* exercise = typeEndingIn(extension);
        ASSERT_NE(exercise, nullptr);
        EXPECT_EQ(mine.icon, "application-x-corvandel-" + QString::fromLatin1(exercise->extension).mid(1).toLower());
        EXPECT_TRUE(QFileInfo(desktop + "icons/scalable/mimetypes/" + mine.icon + ".svg").isFile());
    }

    // The installed player's entry opens the same types.
    const QString entry = readAll(desktop + rt::kDesktopFile);
    const QString line = "\nMimeType=" + readAll(data.path() + "/applications/" + rt::kDesktopFile)
                                             .section("\nMimeType=", 1)
                                             .section(u'\n', 0, 0) + "\n";
    EXPECT_TRUE(entry.contains(line)) << line.toStdString();
}

// The program a desktop entry's Exec line starts, read as the desktop reads it; what the
// desktop would read otherwise, or not at all, names none.
TEST(Services, TheProgramOfADesktopEntryIsReadAsTheDesktopReadsIt)
{
    const struct {
        const char* entry;
        const char* program;
    } cases[] = {
        {"[Desktop Entry]\nName=Play\nExec=/opt/corvandel/bin/CorvandelPlay %f\n", "/opt/corvandel/bin/CorvandelPlay"},
        {"[Desktop Entry]\r\nExec = CorvandelPlay\r\n", "CorvandelPlay"},
        {"[Desktop Entry]\nExec=\"/opt/my apps/CorvandelPlay\" %f\n", "/opt/my apps/CorvandelPlay"},
        {"[Desktop Entry]\nExec=\"/opt/a\\\\\"b\\\\$c\\\\\\\\d%%e/P\" %f\n", "/opt/a\"b$c\\d%e/P"},
        {"[Desktop Entry]\nExec=\t/opt/my\\sapps/P\n", "/opt/my"},
        {"[Desktop Entry]\nExec[de]=/opt/de/P\nExec=/opt/P\n[Desktop Action New]\nExec=/opt/new/P\n", "/opt/P"},
        {"[Desktop Entry]\nExec=env \"/opt/corvandel%%1/bin/P\" %f\n", "/opt/corvandel%1/bin/P"},
        {"[Desktop Entry]\nExec=env\t /opt/P %f\n", "/opt/P"},
        {"[Desktop Entry]\nExec=\"env\" %f\n", "env"},
        // None.
        {"[Desktop Action New]\nExec=/opt/P\n", ""},
        {"Exec=/opt/P\n[Desktop Entry]\nName=Play\n", ""},
        {"[Desktop Entry]\nExec=/opt/P\nExec=/opt/Q\n", ""},
        {"[Desktop Entry]\nExec=/opt/%f/P\n", ""},
        {"[Desktop Entry]\nExec=/opt/P%\n", ""},
        {"[Desktop Entry]\nExec=/opt/a\\xb/P\n", ""},
        {"[Desktop Entry]\nExec=\"/opt/P\n", ""},
        {"[Desktop Entry]\nExec=\"/opt/P\"x %f\n", ""},
        {"[Desktop Entry]\nExec=/opt/$HOME/P\n", ""},
        {"[Desktop Entry]\nExec=~/P\n", ""},
        {"[Desktop Entry]\nExec=\n", ""},
        {"[Desktop Entry]\nExec=env A=1 /opt/P %f\n", ""},
        {"[Desktop Entry]\nExec=env -i /opt/P %f\n", ""},
        {"[Desktop Entry]\nExec=env %f\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(rt::desktopEntryProgram(c.entry).toStdString(), c.program);
    }
}

// The per-user entry names the player however awkward its folder, as the desktop reads it.
TEST(Services, TheUsersEntryNamesThePlayerInAnyFolder)
{
    UserData user;
    ASSERT_TRUE(user.data.isValid() && user.emptyPath.isValid());
    for (const QString program : {"/opt/corvandel/bin/CorvandelPlay", "/opt/my apps/CorvandelPlay",
                                  "/opt/a\"b$c\\d%e`f/CorvandelPlay", "/opt/it's (1);#~*?&|<>/CorvandelPlay",
                                  "/opt/line\nbreak\tand\rreturn/CorvandelPlay"}) {
        SCOPED_TRACE(program.toStdString());
        registerNow(program, {"QXL"});
        const QString entry = readAll(user.data.path() + "/applications/" + rt::kDesktopFile);
        EXPECT_EQ(entry.count(u'\n'), 7) << entry.toStdString();   // one line each
        const QString named = rt::desktopEntryProgram(entry.toUtf8());
        if (!program.contains(u'%')) {
            EXPECT_EQ(named, program);
            continue;
        }
        // GIO undoes "%%" in an entry and xdg-open does not: a player in a folder holding a
        // '%' is started through a link in the user's data folder, named plainly.
        const QString link = user.data.path() + "/corvandel/CorvandelPlay";
        EXPECT_EQ(named, link);
        EXPECT_TRUE(entry.contains("\nExec=" + link + " %f\n")) << entry.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), program);
    }
    // Only a name that needs them is quoted: xdg-open takes the first word as it stands.
    for (const auto& [program, exec] : std::vector<std::pair<QString, QString>>{
             {"/opt/corvandel/bin/CorvandelPlay", "/opt/corvandel/bin/CorvandelPlay"},
             {"/opt/my apps/CorvandelPlay", "\"/opt/my apps/CorvandelPlay\""},
             {"/opt/it's/CorvandelPlay", "\"/opt/it's/CorvandelPlay\""},
             {"/opt/a=b/CorvandelPlay", "/opt/a=b/CorvandelPlay"},
             {"env", "\"env\""}})
        EXPECT_EQ(rt::execStart(program), exec) << program.toStdString();
}

// The desktop's indexes are read as its own tools read them: the MIME cache that
// update-mime-database made from the installed file types gives each exercise ending its
// type, whatever the letter case of the glob; a cache cut short or damaged, or of another
// version, knows nothing. The index of entries lists an entry for a type in its own group.
TEST(Services, TheDesktopsIndexesAreReadAsItsToolsReadThem)
{
    const QByteArray cache = installedMimeCache();
    ASSERT_FALSE(cache.isEmpty());
    for (const char* e : {"QXL", "QXP", "QXS", "QSS", "QXM", "QTX", "QXD", "_XL", "_XP", "_XS", "_SS", "_XM", "_TX", "_XD"}) {
        const QString extension = QString::fromLatin1(e);
        EXPECT_EQ(rt::mimeCacheSuffixType(cache, "." + extension.toLower()), rt::mimeTypeForExtension(extension)) << e;
    }
    for (const char* suffix : {".QXL", "qxl", ".txt", "xl", ".qxlx", ""})
        EXPECT_EQ(rt::mimeCacheSuffixType(cache, suffix), QString()) << suffix;
    for (const qsizetype cut : {qsizetype(0), qsizetype(3), qsizetype(19), cache.size() / 2})
        EXPECT_EQ(rt::mimeCacheSuffixType(cache.left(cut), ".qxl"), QString()) << cut;
    QByteArray otherVersion = cache;
    otherVersion[1] = 2;
    EXPECT_EQ(rt::mimeCacheSuffixType(otherVersion, ".qxl"), QString());
    // The tree's offset, or its number of roots, out of the file.
    const qsizetype tree = qsizetype(quint8(cache[18])) << 8 | quint8(cache[19]);
    for (const qsizetype at : {qsizetype(16), tree}) {
        QByteArray damaged = cache;
        damaged[at] = char(0x7f);
        EXPECT_EQ(rt::mimeCacheSuffixType(damaged, ".qxl"), QString()) << at;
    }

    const QByteArray index = "# made by update-desktop-database\r\n[Other]\napplication/x-corvandel-qxp=corvandel-play.desktop;\n"
                             "[MIME Cache]\r\napplication/x-corvandel-qxl = other.desktop;corvandel-play.desktop;\r\n"
                             "application/x-corvandel-qtx=corvandel-play.desktop;\napplication/x-corvandel-qtx=other.desktop;\n";
    EXPECT_TRUE(rt::mimeInfoCacheLists(index, "application/x-corvandel-qxl", rt::kDesktopFile));
    EXPECT_FALSE(rt::mimeInfoCacheLists(index, "application/x-corvandel-qxp", rt::kDesktopFile));   // another group
    EXPECT_FALSE(rt::mimeInfoCacheLists(index, "application/x-corvandel-qtx", rt::kDesktopFile));   // the last line
    EXPECT_FALSE(rt::mimeInfoCacheLists(index, "application/x-corvandel-qxl", "corvandel-play"));
}

// A player installed where the desktop reads its own entry and file types registers nothing
// for the user, and takes away the user's copies that would hide the installed ones, when the
// desktop opens the exercises in this very player through the entry it takes in their place:
// the entry starts the player in a way the desktop takes, and the desktop's indexes beside it
// know the exercise types and the entry. Otherwise (the entry names a program the desktop does
// not find or another one, or names it through a '%' the desktop keeps, another installation's
// comes first, the indexes are missing or know neither, the desktop does not see it, or the
// player is in a build folder) it registers for the user.
TEST(Services, AnInstalledPlayerLeavesItsInstalledEntryToServeOnlyWhenItOpensTheExercises)
{
    QTemporaryDir root;
    QTemporaryDir emptyPath;
    ASSERT_TRUE(root.isValid() && emptyPath.isValid());
    EnvOverride path("PATH", emptyPath.path().toUtf8());
    const QByteArray cache = installedMimeCache();
    ASSERT_FALSE(cache.isEmpty());
    const QString bin = root.path() + "/prefix/bin", percentBin = root.path() + "/corvandel%1/bin";
    const QString installedPlayer = bin + "/CorvandelPlay", percentPlayer = percentBin + "/CorvandelPlay";
    const QString share = rt::installedDataFolder(bin), percentShare = rt::installedDataFolder(percentBin);
    const QString user = root.path() + "/home/share";
    const QString other = root.path() + "/other/share";
    for (const QString& program : {installedPlayer, percentPlayer, root.path() + "/other/bin/CorvandelPlay"}) {
        putFile(program);
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    for (const QString& tree : {share, percentShare, other})
        putFile(tree + "/mime/packages/" + rt::kMimePackageFile);
    ASSERT_TRUE(QDir().mkpath(root.path() + "/link"));
    ASSERT_TRUE(QFile::link(bin, root.path() + "/link/bin"));
    putFile(other + "/applications/" + rt::kDesktopFile,
            "[Desktop Entry]\nExec=" + root.path().toUtf8() + "/other/bin/CorvandelPlay %f\n");

    const QByteArray starts = "[Desktop Entry]\nExec=" + installedPlayer.toUtf8() + " %f\n";
    const QByteArray percentEntry = "[Desktop Entry]\nExec=" + root.path().toUtf8() + "/corvandel%%1/bin/CorvandelPlay %f\n";
    const QByteArray throughEnv = "[Desktop Entry]\nExec=env \"" + root.path().toUtf8() + "/corvandel%%1/bin/CorvandelPlay\" %f\n";
    const QByteArray envPath = emptyPath.path().toUtf8() + ":" + QFileInfo(QStandardPaths::findExecutable("env", {"/usr/bin", "/bin"})).absolutePath().toUtf8();
    const struct {
        const char* what;
        QString program, dataHome, dataDirs;
        QByteArray entry, path = QByteArray();
        bool registered = true;
        QByteArray index = kEntriesIndex;
        QByteArray mimeCache = QByteArray("same");
    } cases[] = {
        {"installed where the desktop looks", installedPlayer, user, share + ":/usr/share", starts, {}, false},
        {"named through a link", installedPlayer, user, share,
         "[Desktop Entry]\nExec=\"" + root.path().toUtf8() + "/link/bin/CorvandelPlay\" %f\n", {}, false},
        {"named by a name on PATH", installedPlayer, user, share, "[Desktop Entry]\nExec=CorvandelPlay %f\n",
         emptyPath.path().toUtf8() + ":" + bin.toUtf8(), false},
        {"named by a name not on PATH", installedPlayer, user, share, "[Desktop Entry]\nExec=CorvandelPlay %f\n"},
        {"naming the player of a tree moved from there", installedPlayer, user, share,
         "[Desktop Entry]\nExec=/opt/corvandel/bin/CorvandelPlay %f\n"},
        {"naming no program", installedPlayer, user, share, ""},
        {"after another installation's", installedPlayer, user, other + ":" + share, starts},
        {"installed elsewhere", installedPlayer, user, "/usr/share", starts},
        {"the desktop's default folders", installedPlayer, user, "", starts},
        {"in a build folder", root.path() + "/build/apps/CorvandelPlay", user, share, starts},
        {"installed into the user's data folder", installedPlayer, share, "/usr/share", starts, {}, false},
        // The desktop's indexes.
        {"staged and copied into place, without indexes", installedPlayer, user, share, starts, {}, true, "", ""},
        {"without the MIME cache", installedPlayer, user, share, starts, {}, true, kEntriesIndex, ""},
        {"without the index of entries", installedPlayer, user, share, starts, {}, true, "", "same"},
        {"the index of entries lists another for a type", installedPlayer, user, share, starts, {}, true,
         "[MIME Cache]\napplication/x-corvandel-qxl=other.desktop;\napplication/x-corvandel-qtx=corvandel-play.desktop;\n"},
        {"a MIME cache cut short", installedPlayer, user, share, starts, {}, true, kEntriesIndex,
         cache.left(cache.size() / 2)},
        // A '%' in the prefix: GIO looks for "%%" as written and takes no such entry; through
        // env it does, but xdg-open does not: the user's entry, through a link, serves both.
        {"a '%' in the prefix", percentPlayer, user, percentShare, percentEntry},
        {"a '%' in the prefix, through env", percentPlayer, user, percentShare, throughEnv, envPath},
        {"a '%' in the prefix, through env not on PATH", percentPlayer, user, percentShare, throughEnv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString installed = c.program == percentPlayer ? percentShare : share;
        const QString installedEntry = installed + "/applications/" + rt::kDesktopFile;
        const QString installedPackage = installed + "/mime/packages/" + rt::kMimePackageFile;
        putFile(installedEntry, c.entry);
        for (const QString& tree : {share, percentShare}) {
            QFile::remove(tree + "/mime/mime.cache");
            QFile::remove(tree + "/applications/mimeinfo.cache");
        }
        if (!c.mimeCache.isEmpty())
            putFile(installed + "/mime/mime.cache", c.mimeCache == "same" ? cache : c.mimeCache);
        if (!c.index.isEmpty())
            putFile(installed + "/applications/mimeinfo.cache", c.index);
        EnvOverride home("XDG_DATA_HOME", c.dataHome.toUtf8());
        EnvOverride dirs("XDG_DATA_DIRS", c.dataDirs.toUtf8());
        const QString userEntry = c.dataHome + "/applications/" + rt::kDesktopFile;
        const QString userPackage = c.dataHome + "/mime/packages/" + rt::kMimePackageFile;
        if (c.dataHome != share)   // the copies an earlier start from a build folder wrote
            registerNow(root.path() + "/build/apps/CorvandelPlay", {"QXL", "QTX"});
        EnvOverride searched("PATH", c.path.isEmpty() ? emptyPath.path().toUtf8() : c.path);
        registerNow(c.program, {"QXL", "QTX"});
        if (c.registered) {
            const QString link = c.dataHome + "/corvandel/CorvandelPlay";
            const bool throughLink = c.program.contains(u'%');
            EXPECT_EQ(rt::desktopEntryProgram(readAll(userEntry).toUtf8()), throughLink ? link : c.program);
            if (throughLink) {
                EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.program);
            }
            EXPECT_TRUE(readAll(userPackage).contains("application/x-corvandel-qxl"));
        } else if (c.dataHome != share) {
            EXPECT_FALSE(QFileInfo::exists(userEntry));
            EXPECT_FALSE(QFileInfo::exists(userPackage));
        }
        // The installed files are never touched.
        EXPECT_EQ(readAll(installedEntry).toUtf8(), c.entry);
        EXPECT_TRUE(QFileInfo::exists(installedPackage));
        EXPECT_TRUE(readAll(installedPackage).isEmpty());
    }
}

// Where the installed entry serves, only the registration's own copies go: a file of the same
// name that the user made stays.
TEST(Services, AnInstalledPlayerTakesAwayOnlyTheUsersCopiesItWrote)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/prefix/bin", share = rt::installedDataFolder(bin);
    const QString program = bin + "/CorvandelPlay", user = root.path() + "/home/share";
    putFile(program);
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    putFile(share + "/applications/" + rt::kDesktopFile, "[Desktop Entry]\nExec=" + program.toUtf8() + " %f\n");
    putFile(share + "/applications/mimeinfo.cache", kEntriesIndex);
    putFile(share + "/mime/packages/" + rt::kMimePackageFile);
    putFile(share + "/mime/mime.cache", installedMimeCache());
    const QString userEntry = user + "/applications/" + rt::kDesktopFile;
    const QString userPackage = user + "/mime/packages/" + rt::kMimePackageFile;
    EnvOverride home("XDG_DATA_HOME", user.toUtf8());
    EnvOverride dirs("XDG_DATA_DIRS", share.toUtf8());
    QTemporaryDir emptyPath;
    EnvOverride path("PATH", emptyPath.path().toUtf8());

    const QByteArray own = "[Desktop Entry]\nType=Application\nName=Corvandel Play\nExec=/home/me/P %f\nTerminal=false\n";
    const QByteArray ownPackage = "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                  "<mime-type type=\"application/x-corvandel-qxl\"><comment>Mine</comment></mime-type>\n"
                                  "</mime-info>\n";
    putFile(userEntry, own);
    putFile(userPackage, ownPackage);
    registerNow(program, {"QXL", "QTX"});
    EXPECT_EQ(readAll(userEntry).toUtf8(), own);
    EXPECT_EQ(readAll(userPackage).toUtf8(), ownPackage);

    // The registration's own go, each on its own.
    for (const bool entryIsOwn : {true, false}) {
        registerNow(root.path() + "/build/CorvandelPlay", {"QXL", "QTX"});
        putFile(entryIsOwn ? userEntry : userPackage, entryIsOwn ? own : ownPackage);
        registerNow(program, {"QXL", "QTX"});
        EXPECT_EQ(QFileInfo::exists(userEntry), entryIsOwn);
        EXPECT_EQ(QFileInfo::exists(userPackage), !entryIsOwn);
    }
}

// The media module and the demo course are taken from beside the program in the build folder,
// and from the installed tree's folders otherwise.
TEST(Services, AProgramFindsWhatComesWithItBesideItOrInTheInstalledTree)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString build = root.path() + "/build/apps", bin = root.path() + "/prefix/bin";
    putFile(build + "/corvandel_media.so");
    EXPECT_EQ(rt::folderHolding("corvandel_media.so", build, rt::installedModuleFolder(build)), build);
    EXPECT_EQ(rt::folderHolding("corvandel_media.so", bin, rt::installedModuleFolder(bin)),
              rt::installedModuleFolder(bin));
    // Both installed folders lie in the prefix, beside bin.
    for (const QString& folder : {rt::installedModuleFolder(bin), rt::installedDataFolder(bin)}) {
        EXPECT_TRUE(folder.startsWith(root.path() + "/prefix/")) << folder.toStdString();
        EXPECT_FALSE(folder.startsWith(bin)) << folder.toStdString();
    }
}

// A whole number below n is Int(Rnd * n) from one draw, kept below n even for a draw of 1,
// and 0 for no room at all.
TEST(Services, ARandomNumberBelowNTakesOneDrawAndStaysBelowN)
{
    tk::reset();
    const struct {
        double draw;
        int n, expected;
    } cases[] = {
        {0.0, 4, 0}, {0.2499, 4, 0}, {0.25, 4, 1}, {0.9999999, 4, 3}, {1.0, 4, 3},
        {0.5, 5000, 2500}, {0.7, 1, 0}, {0.7, 0, 0}, {0.7, -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draw << " below " << c.n);
        tk::fakeRandom().scripted.assign({c.draw, 0.5});
        EXPECT_EQ(rt::RandomBelow(c.n), c.expected);
        EXPECT_EQ(tk::fakeRandom().scripted.size(), 1u);
    }
    tk::fakeRandom().scripted.clear();
}

TEST(Services, SettingsRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    auto settings = rt::makeRealSettings(dir.path());
    EXPECT_EQ(settings->get("Corvandel", "Run", "Third", "none"), "none");
    EXPECT_FALSE(settings->contains("Corvandel", "Run", "Third"));
    settings->save("Corvandel", "Run", "Third", "/home/teacher/exercises/");
    settings->save("Corvandel", "Other", "Third", "elsewhere");
    settings->save("Corvandel", "Other", "Empty", "");
    EXPECT_EQ(settings->get("Corvandel", "Run", "Third", ""), "/home/teacher/exercises/");
    EXPECT_EQ(rt::makeRealSettings(dir.path())->get("Corvandel", "Other", "Third", ""), "elsewhere");
    EXPECT_TRUE(settings->contains("Corvandel", "Other", "Empty"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Corvandel/Corvandel.conf"));
}

// Settings files written before, and by hand, read as the settings library reads them, and what
// is saved reads back there as it was given.
TEST(Services, SettingsReadAndWriteAsTheSettingsLibraryDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString values[] = {
        "/home/teacher/exercises",
        "/home/teacher/Year 7, French",
        QString::fromUtf8("/home/athro/ymarferion/Blwyddyn 7 ŵ ŷ"),
        " leading and trailing ",
        "@home",
        "quote \" and back\\slash",
        "semi;colon=equals",
        "tab\tnew\nline\x01" + QString("0b"),
        "",
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString path = dir.filePath("lib.conf");
        QFile::remove(path);
        {
            QSettings lib(path, QSettings::IniFormat);
            lib.setValue("Run/Third", value);
        }
        EXPECT_EQ(rt::SettingsFile(path).value("Run", "Third"), std::optional<QString>(value));

        const QString ours = dir.filePath("ours.conf");
        QFile::remove(ours);
        rt::SettingsFile(ours).setValue("Run", "Third", value);
        EXPECT_EQ(QSettings(ours, QSettings::IniFormat).value("Run/Third").toString(), value);
    }
}

// Every value reads back as it was written, whatever it holds, and also as the only line of a
// file and in a file that starts with a byte-order mark.
TEST(Services, EveryAwkwardSettingsValueReadsBackAsWritten)
{
    const QChar bom(0xFEFF);
    const QString values[] = {
        bom + QString("/home/teacher"),
        QString(bom) + bom,
        "a" + QString(bom) + "b",
        "  two leading and two trailing  ",
        "\ttab first",
        "\"quoted\"",
        "\"",
        "back\\slash\\",
        "\\x41",
        ",leading, and trailing,",
        "a = b",
        "=",
        "; not a comment",
        "# not a comment",
        "[not a section]",
        "@",
        "@Invalid()",
        "@String(x)",
        QString::fromUtf8("Ελληνικά, 日本語 and 🦊"),
        QString::fromUtf16(u"\u00A0nbsp\u00A0"),
        QString(QChar(0xD800)) + "lone halves" + QChar(0xDC00),
        QString(QChar(0)) + "1 after a nul",
        "\r\nline\nbreaks\r",
        "",
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toUtf8().toHex().toStdString());
        for (const QByteArray& file : {QByteArray(), QByteArray("\xEF\xBB\xBF[Run]\r\nThird=/x\r\n")}) {
            const QByteArray written = rt::SettingsFile::withValue(file, "Run", "Third", value);
            EXPECT_EQ(rt::SettingsFile::find(written, "Run", "Third"), std::optional<QString>(value));
        }
        EXPECT_EQ(rt::SettingsFile::unescaped(rt::SettingsFile::escaped(value)), value);
    }

    // Through the file itself as well.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto settings = rt::makeRealSettings(dir.path());
    for (const QString& value : values) {
        settings->save("Corvandel", "Run", "Third", value);
        EXPECT_EQ(rt::makeRealSettings(dir.path())->get("Corvandel", "Run", "Third", "unset"), value)
            << value.toUtf8().toHex().toStdString();
    }
}

TEST(Services, ACommaHashReadsWholeAndASaveLeavesEveryOtherByteAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hash =
        "$argon2id$v=19$m=19456,t=2,p=1$YzJGc2RITmhiSFF4TWpNMA$/pjUGVhGpXY+mFLOzDbKkLD1f4EeLggas+Inx0gLXrI";
    const QString path = dir.filePath("Corvandel/Corvandel.conf");
    QDir().mkpath(dir.filePath("Corvandel"));
    // As typed, quoted, and as the settings library wrote it back as a list.
    const QByteArray forms[] = {
        hash.toLatin1(),
        '"' + hash.toLatin1() + '"',
        "\"$argon2id$v=19$m=19456\", \"t=2\", \"p=1$YzJGc2RITmhiSFF4TWpNMA$/pjUGVhGpXY+mFLOzDbKkLD1f4EeLggas+Inx0gLXrI\"",
    };
    for (const QByteArray& form : forms) {
        SCOPED_TRACE(form.toStdString());
        const QByteArray file = "; the school's code\r\n[Test]\r\nAccessCode = " + form + "\r\n\r\n[Run]\r\nThird=/old\r\n";
        tk::putFileBytes(path, file);
        auto settings = rt::makeRealSettings(dir.path());
        EXPECT_EQ(settings->get("Corvandel", "Test", "AccessCode", ""), hash);

        settings->save("Corvandel", "Run", "Third", "/new");
        QByteArray expected = file;
        expected.replace("Third=/old", "Third=/new");
        EXPECT_EQ(tk::fileBytes(path), expected);
        settings->save("Corvandel", "Access", "Stem", "heron");
        EXPECT_EQ(tk::fileBytes(path), expected + "\r\n[Access]\r\nStem=heron\r\n");
        EXPECT_EQ(settings->get("Corvandel", "Test", "AccessCode", ""), hash);

        // Saving what is there already writes nothing: the file is not even replaced.
        struct stat before {}, after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        settings->save("Corvandel", "Run", "Third", "/new");
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino);
    }
}

// A settings file that is there but cannot be read whole is told apart from one without the
// key, so that a setting which must fail closed never takes its default; a byte-order mark is
// no part of the first line.
TEST(Services, ASettingsFileThatCannotBeReadWholeIsToldApartFromAMissingKey)
{
    using L = rt::SettingLookup;
    const bool root = ::geteuid() == 0;
    const QByteArray code = "[Test]\nAccessCode=heron\n";
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        L::State state;
    } cases[] = {
        {"no file", [](const QString&) {}, L::NotSet},
        {"no such key", [](const QString& p) { tk::putFileBytes(p, "[Run]\nThird=/x\n"); }, L::NotSet},
        {"plain", [&](const QString& p) { tk::putFileBytes(p, code); }, L::Set},
        {"a byte-order mark", [&](const QString& p) { tk::putFileBytes(p, "\xEF\xBB\xBF" + code); }, L::Set},
        {"with CR LF and a mark",
         [](const QString& p) { tk::putFileBytes(p, "\xEF\xBB\xBF[Test]\r\nAccessCode=heron\r\n"); }, L::Set},
        // Hundreds of times a real file: read.
        {"half a megabyte",
         [&](const QString& p) { tk::putFileBytes(p, code + QByteArray(512 * 1024, ';') + "\n"); }, L::Set},
        {"past the limit",
         [&](const QString& p) { tk::putFileBytes(p, code + QByteArray(rt::SettingsFile::kMaxBytes, ';')); },
         L::Unreadable},
        {"a folder in its place", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, L::Unreadable},
        {"a read error", [](const QString& p) { ASSERT_TRUE(QFile::link("/proc/self/mem", p)); }, L::Unreadable},
        {"a dangling link", [](const QString& p) { ASSERT_TRUE(QFile::link(p + ".gone", p)); }, L::Unreadable},
        // Mode 000 stops every account but root's, which reads it as any file.
        {root ? "mode 000, read by root" : "mode 000",
         [&](const QString& p) {
             tk::putFileBytes(p, code);
             ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0), 0);
         },
         root ? L::Set : L::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("Corvandel"));
        const QString path = dir.filePath("Corvandel/Corvandel.conf");
        c.make(path);
        auto settings = rt::makeRealSettings(dir.path());
        const L l = settings->lookup("Corvandel", "Test", "AccessCode");
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.store, path);
        EXPECT_EQ(l.value, c.state == L::Set ? "heron" : "");
        EXPECT_EQ(settings->contains("Corvandel", "Test", "AccessCode"), c.state == L::Set);
    }
}

// A machine's setting comes from the system's settings folder first, then from the folders of
// XDG_CONFIG_DIRS; an account's own settings never give one, and no folder an account names
// comes before the system's. A file that cannot be read before the one that sets it fails closed.
TEST(Services, AMachineSettingComesFromTheSystemsFoldersFirstAndFailsClosed)
{
    using L = rt::SettingLookup;
    QTemporaryDir system, listed, user;
    ASSERT_TRUE(system.isValid() && listed.isValid() && user.isValid());
    const auto conf = [](const QTemporaryDir& d) { return d.filePath("Corvandel/Corvandel.conf"); };
    const auto put = [&](const QTemporaryDir& d, const QByteArray& bytes) {
        QDir().mkpath(d.filePath("Corvandel"));
        tk::putFileBytes(conf(d), bytes);
    };
    const QByteArray systems = "[Access]\nPasswordFile=/srv/school/Zrc.dat\n";
    const QByteArray accounts = "[Access]\nPasswordFile=/home/p1/mine.dat\n";
    const struct {
        const char* what;
        std::function<void()> make;
        L::State state;
        QString value, store;
    } cases[] = {
        {"none", [] {}, L::NotSet, "", ""},
        {"the system's", [&] { put(system, systems); }, L::Set, "/srv/school/Zrc.dat", conf(system)},
        {"the system's before a listed folder's",
         [&] {
             put(system, systems);
             put(listed, accounts);
         },
         L::Set, "/srv/school/Zrc.dat", conf(system)},
        {"a listed folder's where the system's has none",
         [&] {
             put(system, "[Run]\nThird=/x\n");
             put(listed, systems);
         },
         L::Set, "/srv/school/Zrc.dat", conf(listed)},
        {"the system's in another letter case before a listed folder's",
         [&] {
             put(system, "[access]\nPASSWORDFILE=/srv/school/Zrc.dat\n");
             put(listed, accounts);
         },
         L::Set, "/srv/school/Zrc.dat", conf(system)},
        {"the system's unreadable", [&] {
             QDir().mkpath(conf(system));   // a folder in its place
             put(listed, accounts);
         },
         L::Unreadable, "", conf(system)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QTemporaryDir* d : {&system, &listed})
            QDir(d->filePath("Corvandel")).removeRecursively();
        c.make();
        put(user, accounts);   // the account's own settings
        rt::services().settings = rt::makeRealSettings(user.path());
        rt::setSystemConfigFolder(system.path());
        const EnvOverride dirs("XDG_CONFIG_DIRS", QFile::encodeName("relative:" + listed.path() + ":" + system.path()));
        const L l = rt::LookUpMachineSetting("Corvandel", "Access", "PasswordFile");
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.asWritten, c.value);
        EXPECT_EQ(l.store, c.store);
    }
    tk::reset();
}

// The machine's settings are read as QSettings reads an INI file: its own form of a key in
// [General], a ";" comment after a value, quotes and lists as it reads them, keys in any letter
// case (the later line wins); a line that holds the key but cannot be read so names itself.
TEST(Services, TheMachinesSettingsAreReadAsTheSettingsLibraryReadsAnIniFile)
{
    using L = rt::SettingsFile::Lookup;
    const QByteArray hash = "$argon2id$v=19$m=19456,t=2,p=1$OZnwkbJOGyu+Bt+iONyjFA$IVduNzqrwZNoQIirIlObZ3e6mGvxpNV1+aICfAEqhHk";
    const struct {
        const char* what;
        QByteArray file;
        const char *section, *key;
        L::State state;
        QString value;
        int parts, line;
    } cases[] = {
        {"[General] with the section in the key", "[General]\nTest\\AccessCode=" + hash + "\n", "Test", "AccessCode",
         L::Set, QString::fromLatin1(hash), 3, 0},
        {"the same, with no header and a mark", "\xEF\xBB\xBFTest\\AccessCode=abc\r\n", "Test", "AccessCode", L::Set,
         "abc", 1, 0},
        {"a comment after the value",
         "[Access]\nPasswordFile=/srv/school/Zrc.dat ; shared by all teachers\n", "Access", "PasswordFile", L::Set,
         "/srv/school/Zrc.dat", 1, 0},
        {"a ; and a comma in quotes", "[Access]\nPasswordFile = \"/srv/a;b, c/Zrc.dat\" ; c\n", "Access",
         "PasswordFile", L::Set, "/srv/a;b, c/Zrc.dat", 1, 0},
        {"a path that commas part", "[Access]\nPasswordFile=/srv/a, b/Zrc.dat\n", "Access", "PasswordFile", L::Set,
         "/srv/a,b/Zrc.dat", 2, 0},
        {"another letter case, the later line winning",
         "[access]\npasswordfile=/x\n[ACCESS]\nPASSWORDFILE=/y\n[Access]\nPasswordfile=/z\n", "Access",
         "PasswordFile", L::Set, "/z", 1, 0},
        {"a key of another name", "[Access]\nOldPasswordFile=/x\n", "Access", "PasswordFile", L::NotSet, "", 1, 0},
        {"a commented line", "[Access]\n; PasswordFile /x\n", "Access", "PasswordFile", L::NotSet, "", 1, 0},
        {"a line without =", "[Access]\nStem=a\nPasswordFile /srv/school/Zrc.dat\n", "Access", "PasswordFile",
         L::Unreadable, "", 1, 3},
        {"a quote left open that swallows the key's line",
         "[Access]\nStem=\"abc\n\n[Test]\nAccessCode=" + hash + "\n", "Test", "AccessCode", L::Unreadable, "", 1, 2},
        {"a line continued into the key's", "[Test]\nNote=a\\\nAccessCode=x\n", "Test", "AccessCode", L::Unreadable,
         "", 1, 2},
        {"a quote left open in the key's own line", "[Access]\nPasswordFile=\"/srv/school/Zrc.dat\n", "Access",
         "PasswordFile", L::Unreadable, "", 1, 2},
        {"a quote left open after a comment is a comment", "[Test]\nA=b ; say \"hi\nAccessCode=x\n", "Test",
         "AccessCode", L::Set, "x", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const L l = rt::SettingsFile::readIni(c.file, c.section, c.key);
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.line, c.line);
        if (c.state == L::Set) {
            EXPECT_EQ(l.value, c.value);
            EXPECT_EQ(l.parts, c.parts);
        }
        if (c.state == L::Unreadable) {
            EXPECT_EQ(l.lineText, QString::fromUtf8(c.file.split('\n').value(c.line - 1)).trimmed());
        }
        EXPECT_TRUE(l.notText.isEmpty());
    }
}

// A file that is no UTF-8 text is read by the library as something other than was written (UTF-16
// as no setting at all): every key of it is Unreadable, at its first such line, which is named.
TEST(Services, AMachineFileThatIsNoUtf8TextGivesNoSetting)
{
    using L = rt::SettingsFile::Lookup;
    const QString text = "[Access]\r\nPasswordFile=/srv/school/Zrc.dat\r\n[Test]\r\nAccessCode=abc\r\n";
    const auto utf16 = [&](bool littleEndian, bool mark) {
        QStringEncoder encode(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                              mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encode(text));
    };
    const struct {
        const char* what;
        QByteArray file;
        int line;
        const char* says;
    } cases[] = {
        {"UTF-16 with its mark", utf16(true, true), 1, "UTF-16"},
        {"UTF-16 big-endian with its mark", utf16(false, true), 1, "UTF-16"},
        {"UTF-16 without a mark", utf16(true, false), 1, "UTF-16"},
        {"binary bytes", "[Test]\nAccessCode=abc\nx\x01\x02\x03=\x7F\n", 3, "control character"},
        {"a zero byte after the keys", QByteArray("[Test]\nAccessCode=abc\n\n[Run]\nThird=a") + '\0' + "b\n", 5, "control character"},
        {"another encoding", "[Access]\nPasswordFile=/srv/\xE9" "cole/Zrc.dat\n[Test]\nAccessCode=abc\n", 2,
         "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [section, key] : {std::pair{"Test", "AccessCode"}, std::pair{"Access", "PasswordFile"}}) {
            const L l = rt::SettingsFile::readIni(c.file, section, key);
            EXPECT_EQ(l.state, L::Unreadable);
            EXPECT_EQ(l.line, c.line);
            EXPECT_TRUE(l.notText.contains(QLatin1String(c.says))) << l.notText.toStdString();
        }
    }
    // UTF-8 text, with its mark or without it, tabs and letters of any script, reads as before.
    for (const QByteArray& file : {QByteArray("\xEF\xBB\xBF[Test]\r\nAccessCode=abc\r\n"),
                                   QByteArray("[Test]\n\tAccessCode = \"abc\" ; c\xC5\xB5is y t\xC5\xB7\n")}) {
        const L l = rt::SettingsFile::readIni(file, "Test", "AccessCode");
        EXPECT_EQ(l.state, L::Set);
        EXPECT_EQ(l.value, "abc");
        EXPECT_TRUE(l.notText.isEmpty());
    }
}

TEST(Services, ASaveKeepsTheByteOrderMarkAndTheSectionOnTheFirstLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath("Corvandel"));
    const QString path = dir.filePath("Corvandel/Corvandel.conf");
    tk::putFileBytes(path, "\xEF\xBB\xBF[Run]\r\nThird=/old\r\n");
    auto settings = rt::makeRealSettings(dir.path());
    settings->save("Corvandel", "Run", "Third", "/new");
    EXPECT_EQ(tk::fileBytes(path), "\xEF\xBB\xBF[Run]\r\nThird=/new\r\n");
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Run/Third").toString(), "/new");
}

// A value as written keeps the commas and blanks that the list reading drops.
TEST(Services, AValueAsWrittenKeepsItsCommasAndBlanks)
{
    const struct {
        QByteArray line;
        QString value, asWritten;
    } cases[] = {
        {"Stem=my, stem", "my,stem", "my, stem"},
        {"Stem = \"my, stem\" ", "my, stem", "my, stem"},
        {"Stem=a,b , c", "a,b,c", "a,b , c"},
        {"Stem=bluecat", "bluecat", "bluecat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("Corvandel"));
        tk::putFileBytes(dir.filePath("Corvandel/Corvandel.conf"), "[Access]\n" + c.line + "\n");
        const rt::SettingLookup l = rt::makeRealSettings(dir.path())->lookup("Corvandel", "Access", "Stem");
        EXPECT_EQ(l.value, c.value);
        EXPECT_EQ(l.asWritten, c.asWritten);
    }
}

TEST(Services, ThePrinterSpeaksTheFormsDrawingWordsAndFailsAtTheChosenCall)
{
    tk::installDoubles();
    rt::PrinterCanvas& p = rt::Printer();
    EXPECT_EQ(p.Font(), rt::font("Arial", 12));   // a new printer's start values
    tk::printer().failAt(7);

    p.setFont(rt::font("Arial", 12, true, false, true));
    p.Print("Title");
    const double lineHeight = p.TextHeight("Title");
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), lineHeight);
    p.Line(0, 500, 4000, 900, rt::vbRed, true, true);   // in red, leaving the printer black
    EXPECT_EQ(p.ForeColor(), rt::vbBlack);
    p.setCurrentX(800);
    try {
        p.Print("1.  ", false);
        FAIL() << "the seventh call did not fail";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 482);
    }
    p.KillDoc();

    const std::vector<QString> expected = {"setFont(Arial,12,bu)", "print(Title,nl)", "setForeColor(255)",
                                           "line(0,500,4000,900,boxfill)", "setForeColor(0)", "setCurrentX(800)",
                                           "killDoc"};
    EXPECT_EQ(tk::printer().calls, expected);
    EXPECT_EQ(tk::printer().killedDocs, 1);
    EXPECT_EQ(tk::printer().endedDocs, 0);
    ASSERT_EQ(tk::printer().printed.size(), 1u);
    EXPECT_TRUE(tk::printer().printed[0].bold && tk::printer().printed[0].underline);
    EXPECT_TRUE(p.FontBold() && p.FontUnderline());

    // A printer installed afresh starts from the start values again.
    tk::installDoubles();
    EXPECT_EQ(p.Font(), rt::font("Arial", 12));
}

// What is laid out on threads must print as it was laid out: the measurer a thread takes
// measures each text exactly as the printer does, in each font.
TEST(Services, RealPrinterMeasuresOnOtherThreadsAsItself)
{
    QTemporaryDir dir;
    EnvOverride target("CORVANDEL_PRINT_PDF", (dir.path() + "/m.pdf").toUtf8());
    auto p = rt::makeRealPrinter();
    const QStringList texts{"Hello", "AVAWAY To. Wa", "a line\rof two", QString("x").repeated(300),
                            QString::fromUtf8("Gr\u00fc\u00dfe, \u00e9l\u00e8ve \u2014 \u00bfqu\u00e9?"), ""};
    const std::vector<rt::Font> fonts{rt::font("Arial", 11), rt::font("Arial", 6.5, true), rt::font("Times New Roman", 14, false, true)};
    std::vector<double> expected;
    for (const rt::Font& f : fonts) {
        p->setFont(f.Name, f.Size, f.Bold, f.Italic, f.Underline);
        for (const QString& t : texts)
            expected.push_back(p->textWidth(t));
    }
    std::vector<std::vector<double>> measured(3);
    rt::runWhileDrawing(measured.size(), [&] {
        return [&, m = std::shared_ptr<rt::TextMeasurer>(p->measurer())](size_t i) {
            for (const rt::Font& f : fonts) {
                m->setFont(f);
                for (const QString& t : texts)
                    measured[i].push_back(m->width(t));
            }
        };
    });
    for (const auto& widths : measured)
        EXPECT_EQ(widths, expected);
}

TEST(Services, RunWhileDrawingRunsEveryJobOnceAndPassesOnAFailure)
{
    std::vector<std::atomic<int>> runs(200);
    std::atomic<int> workers{0};
    rt::runWhileDrawing(runs.size(), [&] {
        ++workers;
        return [&](size_t i) { ++runs[i]; };
    });
    EXPECT_GE(workers, 1);
    EXPECT_LE(workers, std::max(1, QThread::idealThreadCount()));
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r == 1; }));

    EXPECT_THROW(rt::runWhileDrawing(50, [] {
                     return [](size_t i) {
                         if (i == 7)
                             throw rt::RuntimeError(482, "Printer error");
                     };
                 }),
                 rt::RuntimeError);
}

TEST(Services, RealPrinterWritesPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/worksheet.pdf";
    EnvOverride target("CORVANDEL_PRINT_PDF", pdf.toUtf8());

    auto p = rt::makeRealPrinter();
    p->setCopies(2);
    p->setPortrait(true);
    p->setFont("Arial", 12, false, false, false);
    EXPECT_GT(p->scaleWidth(), 10000);
    EXPECT_GT(p->scaleHeight(), 15000);
    const double width = p->textWidth("Hello");
    EXPECT_GT(width, 300);
    EXPECT_LT(width, 900);

    // A cancelled document leaves nothing behind.
    p->print("dropped", true);
    p->killDoc();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    p->print("\r", true);
    EXPECT_EQ(p->currentX(), 0);
    p->setCurrentX(1000);
    p->print("Corvandel - lesson.QXL", false);
    EXPECT_NEAR(p->currentX(), 1000 + p->textWidth("Corvandel - lesson.QXL"), 0.01);
    p->print("", true);
    p->line(1000, 2000, 6000, 2000, false, false);
    p->setForeColor(rt::vbBlue);
    p->line(1000, 2200, 6000, 4000, true, true);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    p->paintPicture(picture, 1000, 4500, 1440, 1440);
    p->newPage();
    EXPECT_EQ(p->currentY(), 0);
    p->print("Page two", true);
    p->endDoc();

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);
}

namespace {

// The documents folder the real system service gives, as the desktop's user-dirs.dirs names it:
// made when missing, the home folder when it cannot be made; on a share that holds its answers,
// the folder as named once the wait's net has passed, the screen's thread never asking the share.
TEST(Services, TheDocumentsFolderIsMadeOffTheScreensThreadAndNamedWhereItsShareStalls)
{
    tk::FuseShare share;
    QTemporaryDir config, home;
    const EnvOverride xdg("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const EnvOverride homeEnv("HOME", QFile::encodeName(home.path()));
    tk::putFileBytes(home.filePath("file"), "");
    const struct {
        const char* what;
        QString named;      // what user-dirs.dirs names
        QString given;      // what the service gives, without its trailing '/'
        bool made;
        bool stalls;
    } cases[] = {
        {"missing", home.filePath("My Documents"), home.filePath("My Documents"), true, false},
        {"cannot be made", home.filePath("file/Documents"), QDir::cleanPath(home.path()), false, false},
        {"on a share that stalls", share.path("Documents"), share.path("Documents"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::putFileBytes(config.filePath("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(c.named) + "\"\n");
        qint64 now = 0;
        if (c.stalls) {
            share.hold(tk::share::All);
            // The net passes in a few rounds once the share holds an answer.
            rt::setFileWaitClock([&] { return share.heldCount() > 0 ? now += 30'000 : now; });
        }
        const int asked = share.callsFrom();
        const QString given = rt::makeRealSystem()->documentsFolder();
        rt::setFileWaitClock({});
        EXPECT_EQ(given, c.given + '/');
        EXPECT_EQ(share.callsFrom(), asked);
        share.release();
        EXPECT_EQ(QFileInfo(c.named).isDir(), c.made);
    }
}

} // namespace
