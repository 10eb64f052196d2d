// Each match format goes into the exercise state and comes back out of it as it went in: the
// editors save what `...Of` takes back, so a field dropped on either way would be lost at the
// next Save.
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <gtest/gtest.h>

namespace {

// Builds n strings from a stem holding one %1, numbering from 1 up to n. For example, "left %1"
// with 16 gives "left 1" to "left 16". An n of zero or less gives an empty list.
QStringList numbered(const QString& stem, int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << stem.arg(i);
    return out;
}

// Each block fills one exercise, stores it into a fresh RORozoModule_t and reads it back with the
// matching ...Of. It then compares every field it set, so a field dropped by either store or the
// reader fails here.
TEST(ExerciseStateTest, EveryMatchFormatComesBackFromTheStateAsItWentIn)
{
    // The folder already ends in a slash. The expected sound path is this folder with the sound
    // name appended as it stands, with no separator added.
    const QString folder = "/ex/birds_files/";
    {
        TextMatchExercise ex;
        ex.instructions = "Match the words.";
        ex.fixedItems = numbered("left %1", 16);
        ex.jumbledItems = numbered("right %1", 16);
        ex.exerciseImage = "tree.png";
        ex.jumbledWordsAvailable = 1;
        ex.soundName = "all.wav";
        // The blanks around the offset are part of the value, so the round trip must carry it as
        // text without trimming.
        ex.languageOffset = " 300 ";
        RORozoModule_t m;
        ExerciseState::store(ex, folder, m);
        EXPECT_EQ(m.TextMatchSoundPath, "/ex/birds_files/all.wav");
        const TextMatchExercise back = ExerciseState::textMatchOf(m);
        EXPECT_EQ(back.instructions, ex.instructions);
        EXPECT_EQ(back.fixedItems, ex.fixedItems);
        EXPECT_EQ(back.jumbledItems, ex.jumbledItems);
        EXPECT_EQ(back.exerciseImage.toString(), "tree.png");
        EXPECT_EQ(back.jumbledWordsAvailable, 1);
        EXPECT_EQ(back.soundName, "all.wav");
        EXPECT_EQ(back.languageOffset.toString(), " 300 ");
    }
    {
        PictureMatchExercise ex;
        ex.instructions = "Match the pictures.";
        ex.pictureNames = numbered("p%1.png", 5);
        ex.texts = numbered("text %1", 5);
        ex.exerciseImage = "title.png";
        ex.languageOffset = "600";
        RORozoModule_t m;
        // All 16 picture slots are filled with a stale name before storing. pictureMatchOf must
        // then return only the exercise's five rows and none of the leftovers beyond them.
        for (int i = 0; i < 16; ++i)
            m.PictureNames[i] = "stale.png";
        ExerciseState::store(ex, folder, m);
        const PictureMatchExercise back = ExerciseState::pictureMatchOf(m);
        EXPECT_EQ(back.instructions, ex.instructions);
        EXPECT_EQ(back.pictureNames, ex.pictureNames) << "only the exercise's rows come back";
        EXPECT_EQ(back.texts, ex.texts);
        EXPECT_EQ(back.exerciseImage.toString(), "title.png");
        EXPECT_EQ(back.languageOffset.toString(), "600");
    }
    {
        SoundMatchExercise ex;
        ex.instructions = "Match the sounds.";
        ex.soundNames = numbered("c%1.wav", 16);
        ex.texts = numbered("text %1", 16);
        ex.exerciseImage = "ear.png";
        ex.jumbledWordsAvailable = 1;
        ex.soundSeconds = 37;
        ex.languageOffset = "900";
        RORozoModule_t m;
        ExerciseState::store(ex, folder, m);
        const SoundMatchExercise back = ExerciseState::soundMatchOf(m);
        EXPECT_EQ(back.instructions, ex.instructions);
        EXPECT_EQ(back.soundNames, ex.soundNames);
        EXPECT_EQ(back.texts, ex.texts);
        EXPECT_EQ(back.exerciseImage.toString(), "ear.png");
        EXPECT_EQ(back.jumbledWordsAvailable, 1);
        EXPECT_EQ(back.soundSeconds, 37);
        EXPECT_EQ(back.languageOffset.toString(), "900");
    }
    {
        PicSoundExercise ex;
        ex.instructions = "Which picture?";
        // Only the even rows get a sound and a picture, and row 15 gets a picture with no sound.
        // The round trip must therefore keep empty rows in their places rather than packing the
        // filled ones together.
        for (int i = 0; i < PicSoundExercise::kRows; i += 2) {
            ex.soundNames[i] = QString("s%1.wav").arg(i);
            ex.pictureNames[i] = QString("p%1.png").arg(i);
        }
        ex.pictureNames[15] = "last.png";
        ex.soundSeconds = 12;
        ex.languageOffset = "1200";
        RORozoModule_t m;
        ExerciseState::store(ex, folder, m);
        const PicSoundExercise back = ExerciseState::picSoundOf(m);
        EXPECT_EQ(back.instructions, ex.instructions);
        EXPECT_EQ(back.soundNames, ex.soundNames);
        EXPECT_EQ(back.pictureNames, ex.pictureNames);
        EXPECT_EQ(back.soundSeconds, 12);
        EXPECT_EQ(back.languageOffset.toString(), "1200");
    }
}

} // namespace
