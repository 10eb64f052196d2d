/*
 * Tests the shell's string table, pictures, pointer and program icon by fixed ids. LoadResString
 * reads one id, and LangString takes an English base id and a language offset (0 English, 300
 * Welsh, 600 French, 900 Italian). The tests check that each language block is full apart from
 * base 134, that chosen texts, wait-strip words and button names come out right in each language,
 * and that blanks at either end survive translation. The wait-strip test changes the shared
 * RORozoModule.LanguageOffset and sets it back to 0 at its end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "shell/ExerciseButtons.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

namespace {

// One language's ids, inclusive at both ends, so English 100..299 holds 200 ids. missing is 134
// plus the block's offset, e.g. Welsh 134 + 300 = 434.
struct IdRange {
    const char* block;
    int first;
    int last;
    int missing; // the id of base 134 in this block
};

// Every language block holds its whole range except base id 134.
const IdRange kBlocks[] = {
    {"English", 100, 299, 134},
    {"Welsh", 400, 599, 434},
    {"French", 700, 899, 734},
    {"Italian", 1000, 1199, 1034},
};

} // namespace

// Every id in every block is read: an empty text anywhere but the hole fails, and so does a text
// placed at the hole.
TEST(StringTable, LanguageBlocksCoverTheirRanges)
{
    for (const IdRange& b : kBlocks) {
        SCOPED_TRACE(b.block);
        for (int id = b.first; id <= b.last; ++id) {
            if (id == b.missing)
                EXPECT_EQ(LoadResString(id), QString()) << id;
            else
                EXPECT_FALSE(LoadResString(id).isEmpty()) << id;
        }
    }
    // Each block stops where its range ends.
    EXPECT_EQ(LoadResString(600), QString());
    EXPECT_EQ(LoadResString(900), QString());
    EXPECT_EQ(LoadResString(1200), QString());
    // 300 is the first id after English's 299; together with 600, 900 and 1200 it shows that no
    // block runs past its last id.
    EXPECT_EQ(LoadResString(300), QString());
}

TEST(StringTable, KnownTextsInEachLanguage)
{
    struct Case {
        int base;
        int offset;
        const char* text;
    };
    // Each case is a base id and a language offset, read through LangString rather than as one
    // summed id.
    const Case cases[] = {
        {101, 0, "Check"},
        {224, 0, "Use \"Ctrl V\" to paste the letter into the exercise."},
        {268, 0, "Close"},
        {269, 0, "All exercises created using Corvandel"},
        {293, 0, "Text Match: A series of exercises based on matching text items. You can look at the "
                 "correct matches on this page before you start. Click on the images to access the "
                 "various exercises."},
        {101, 300, "Gwirio"},
        {106, 300, "Yn ôl"},
        {144, 300, "Wedi gorffen!!"},
        {233, 300, "Yn ôl i'r brif dudalen"},
        {268, 300, "Cau"},
        {269, 300, "Pob ymarfer wedi ei greu yn defnyddio Corvandel"},
        {284, 300, "Llusgwch i wneud pâr"},
        {254, 300, "Pŵl"},
        {125, 300, "I fyny = Shifft"},
        {101, 600, "Vérifier"},
        {144, 600, "Fini!"},
        {187, 600, "Correcte!!"},
        {233, 600, "Retour à Page Départ"},
        {257, 600, "Football"},
        {258, 600, "Premier \u00E0 "},
        {268, 600, "Fermer"},
        {275, 600, "Fiches de travail"},
        {293, 600, "Associer textes: une s\u00E9rie d'exercices pour associer des \u00E9l\u00E9ments de texte. "
                   "Vous pouvez voir les bonnes associations sur cette page avant de commencer. Cliquez sur "
                   "les images pour acc\u00E9der aux exercices."},
        {101, 900, "Controlla"},
        {106, 900, "Inizio"},
        {186, 900, "Senza titolo"},
        {233, 900, "Ritorna alla pagina iniziale"},
        {260, 900, "Parola successiva"},
        {268, 900, "Chiudi"},
        {276, 900, "Scheda di lavoro"},
    };
    // The expected texts hold accented letters, so they are decoded as UTF-8 before the
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(LangString(c.base, c.offset), QString::fromUtf8(c.text))
            << c.base << " + " << c.offset;
}

// The wait strip says what it waits for in the exercise's language: a folder, a file, or a lock
// another program holds.
TEST(StringTable, TheWaitStripsWordsInEachLanguage)
{
    const struct {
        int offset;
        const char* folder;
        const char* file;
        const char* lock;
    } cases[] = {
        {0, "Waiting for the folder %1", "Waiting for the file %1",
         "Waiting for another program to let go of the file %1"},
        {300, "Yn aros am y ffolder %1", "Yn aros am y ffeil %1", "Yn aros i raglen arall ollwng y ffeil %1"},
        {600, "En attente du dossier %1", "En attente du fichier %1",
         "En attente qu'un autre programme lib\u00E8re le fichier %1"},
        {900, "In attesa della cartella %1", "In attesa del file %1",
         "In attesa che un altro programma rilasci il file %1"},
    };
    for (const auto& c : cases) {
        // exerciseButtonWords reads the module-wide offset, so the offset has to be set before
        // each call.
        RORozoModule.LanguageOffset = c.offset;
        const rt::ButtonWords words = exerciseButtonWords();
        EXPECT_EQ(words.waitingFor, QString::fromUtf8(c.folder)) << c.offset;
        EXPECT_EQ(words.waitingForFile, QString::fromUtf8(c.file)) << c.offset;
        EXPECT_EQ(words.waitingForLock, QString::fromUtf8(c.lock)) << c.offset;
    }
    // Put back to English so later tests do not start with the Italian offset 900 left over from
    // the last case.
    RORozoModule.LanguageOffset = 0;
}

// Every English text a pupil may meet has its Welsh, French and Italian text, so that no screen
// of an exercise in those languages falls back to English.
TEST(StringTable, EveryEnglishTextHasItsTextInEachLanguage)
{
    // Counts the English bases that have a text.
    int english = 0;
    for (int base = 100; base <= 299; ++base) {
        if (LoadResString(base).isEmpty())
            continue;
        ++english;
        for (int offset : {300, 600, 900})
            EXPECT_FALSE(LoadResString(base + offset).isEmpty()) << base << " + " << offset;
    }
    // 200 ids from 100 to 299, less the hole at 134, gives 199; any other empty English text
    // lowers the count.
    EXPECT_EQ(english, 199);
    // A non-empty check alone would also pass if French or Italian fell back to English, so for
    // these ids the text must also differ from English.
    for (int base : {258, 268, 269, 275, 276, 279, 285, 287, 293})
        for (int offset : {600, 900})
            EXPECT_NE(LangString(base, offset), LoadResString(base)) << base << " + " << offset;
}

// A text that tells the pupil which button to click names it by the caption it has in the
// pupil's language: the message boxes' OK (294) and Gap Dialogue's Next (167).
TEST(StringTable, ATextNamesAButtonByItsCaptionInEachLanguage)
{
    // Each pair is a text id and the id of the button caption that the text must contain, both
    // read at the same offset.
    const struct {
        int text, button;
    } named[] = {{161, 294}, {247, 167}};
    for (const auto& n : named)
        for (int offset : {0, 300, 600, 900})
            EXPECT_TRUE(LangString(n.text, offset).contains(LangString(n.button, offset)))
                << n.text << " + " << offset << ": " << LangString(n.text, offset).toStdString();
    // contains() is true for an empty caption, so one full Welsh text is pinned as well.
    EXPECT_EQ(LangString(161, 300), QString::fromUtf8("Cliciwch ar Iawn i ailgychwyn y cloc."));
}

TEST(StringTable, UnknownIdsGiveEmptyText)
{
    // Ids below 100, the hole 134, ids far beyond every block, 9870 just after the help texts,
    // 9907 just after the type names, and 65535.
    for (int id : {0, -1, 99, 134, 5000, 9800, 9870, 9907, 65535})
        EXPECT_EQ(LoadResString(id), QString()) << id;
    for (int offset : {0, 300, 600, 900})
        EXPECT_EQ(LangString(134, offset), QString()) << offset;
}

TEST(StringTable, TextsKeepTheirBlanks)
{
    // Callers join these texts with other words, so the blanks at their ends are part of the
    // expected text.
    EXPECT_EQ(LoadResString(173), QStringLiteral("Question "));
    EXPECT_EQ(LoadResString(174), QStringLiteral(" of "));
    EXPECT_EQ(LoadResString(200), QStringLiteral(" tiles correctly placed."));
    EXPECT_EQ(LoadResString(270), QStringLiteral("Exercises created using Corvandel: "));
    EXPECT_EQ(LangString(186, 300), QStringLiteral("Di-deitl "));

    // Every translation keeps the blanks the English text has at either end.
    for (int offset : {300, 600, 900}) {
        for (int base = 101; base <= 299; ++base) {
            const QString english = LoadResString(base);
            const QString text = LoadResString(base + offset);
            if (english.isEmpty() || text.isEmpty())
                continue;
            // Leading blanks must match in both directions. A trailing blank is only required when
            // English has one, so a translation may add one of its own.
            EXPECT_EQ(english.startsWith(u' '), text.startsWith(u' ')) << base + offset;
            if (english.endsWith(u' ')) {
                EXPECT_TRUE(text.endsWith(u' ')) << base + offset;
            }
        }
    }
}

TEST(StringTable, HelpTextsAreOneTextForEveryLanguage)
{
    // Help texts use a single id range with no language offset.
    for (int id = 9801; id <= 9869; ++id)
        EXPECT_FALSE(LoadResString(id).isEmpty()) << id;

    EXPECT_EQ(LoadResString(9845),
              QStringLiteral("Drag the items from the right into the centre to match with the items on "
                             "the left. Click on the \"Check\" button to check your answers. Correct "
                             "answers will be fixed in place and incorrect answers will be removed."));
    EXPECT_TRUE(LoadResString(9827).endsWith(QStringLiteral("next to the picture. ")));
    for (int id : {9811, 9822, 9833, 9846, 9858})
        EXPECT_TRUE(LoadResString(id).startsWith(QStringLiteral(
            "Your aim is to build a 15 storey tower block on the right of the screen.")))
            << id;
    for (int id : {9801, 9819})
        EXPECT_TRUE(LoadResString(id).startsWith(QStringLiteral("You start with 3 lives."))) << id;
    EXPECT_TRUE(LoadResString(9866).contains(QStringLiteral(" 8 roughly equal parts")));
    EXPECT_TRUE(LoadResString(9867).contains(QStringLiteral(" 15 roughly equal parts")));
    EXPECT_TRUE(LoadResString(9868).contains(QStringLiteral(" 24 roughly equal parts")));
}

TEST(StringTable, TypeNamesAndPictureTooltips)
{
    const char* names[] = {"Text Match", "Picture Match", "Sound Match", "Pic-Sound",
                           "Dialogue",   "Mix & Gap",     "Multi-Choice"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(LoadResString(9900 + i), QString::fromUtf8(names[i]));
    // 104 + 9799 = 9903, the fourth type name. Adding 9799 to a picture id from 101 to 107 gives
    // the type names 9900 to 9906.
    EXPECT_EQ(LoadResString(104 + 9799), QStringLiteral("Pic-Sound"));
}

TEST(StringTable, PicturesPointerAndIcon)
{
    // Ids 101..107 are the seven type pictures, each 200x145. 108 is a 21x21 picture, and 100 and
    // 109 lie just outside the range.
    for (int id = 101; id <= 107; ++id) {
        const QPixmap pm = LoadResPicture(id);
        ASSERT_FALSE(pm.isNull()) << id;
        EXPECT_EQ(pm.size(), QSize(200, 145)) << id;
    }
    EXPECT_EQ(LoadResPicture(108).size(), QSize(21, 21));
    EXPECT_TRUE(LoadResPicture(100).isNull());
    EXPECT_TRUE(LoadResPicture(109).isNull());

    // The seven type pictures are told apart by their colour.
    QSet<QRgb> corners;
    // Samples pixel (20,20) of each picture. Seven distinct values in the set means no two
    // pictures share that colour.
    for (int id = 101; id <= 107; ++id)
        corners.insert(LoadResPicture(id).toImage().pixel(20, 20));
    EXPECT_EQ(corners.size(), 7);

    const QCursor pointer = LoadResPointer();
    EXPECT_EQ(pointer.shape(), Qt::BitmapCursor);
    EXPECT_EQ(pointer.pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(pointer.pixmap().hasAlphaChannel());
    // The pointer's top-left pixel is fully transparent, so the cursor does not paint its whole
    // 32x32 square.
    EXPECT_EQ(pointer.pixmap().toImage().pixelColor(0, 0).alpha(), 0);

    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // QIcon::pixmap returns no more than the size asked for, so a full 256x256 result shows the
    // icon can supply an image at least that large.
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}
