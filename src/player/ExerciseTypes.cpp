/*
 * Holds the one table of exercise types and looks rows up by enum value, by the two-letter code
 * ending a command-line path, or by the extension ending a file title. Both text lookups match
 * case-insensitively through endsIn. Each lookup returns the first match, so row order decides
 * between types.
 */
#include "player/ExerciseTypes.h"

const std::vector<ExerciseTypeInfo>& exerciseTypes()
{
    // Built once on the first call. The last two flags of each row are singleGameReadsCompanion
    // and singleGameMediaOfCompanion: Picture Match reads its companion and names its media after
    // it, while Multi-Choice does neither.
    static const std::vector<ExerciseTypeInfo> types = {
        {ExerciseType::TextMatch, "XL", ".QXL", "Label2", "Text Match Files (*.QXL)|*.QXL", "frmTextFront",
         false, true},
        {ExerciseType::PictureMatch, "XP", ".QXP", "Label3", "Picture Match Files (*.QXP)|*.QXP", "frmPicFront",
         true, true},
        {ExerciseType::MultiChoice, "XM", ".QXM", "Label4", "Multi Choice Files (*.QXM)|*.QXM", "frmMultiOutput",
         false, false},
        {ExerciseType::SoundMatch, "XS", ".QXS", "Label7", "Sound Match Files (*.QXS)|*.QXS", "frmSoundFront",
         true, true},
        {ExerciseType::PicSound, "SS", ".QSS", "Label10", "Pic-Sound Files (*.QSS)|*.QSS", "frmPSFront",
         true, true},
        {ExerciseType::MixGap, "TX", ".QTX", "Label5", "Mix and Gap (*.QTX)|*.QTX", "frmExampPupStart",
         false, true},
        {ExerciseType::Dialogue, "XD", ".QXD", "Label9", "Dialogues Files (*.QXD)|*.QXD", "frmDialFront2",
         false, true},
    };
    return types;
}

namespace {

// The one rule for an exercise's ending, on the command line and in the Open dialogs: any
// case, since the desktop registration sends "unit1.qxl" as well as "Unit1.QXL".
bool endsIn(const QString& text, const char* ending)
{
    return text.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

const ExerciseTypeInfo& exerciseType(ExerciseType type)
{
    for (const auto& t : exerciseTypes())
        if (t.type == type)
            return t;
    // Only for a value missing from the table; Text Match, the first row, is returned then, so
    // callers always get a reference.
    return exerciseTypes().front();
}

const ExerciseTypeInfo* typeEndingIn(const QString& text)
{
    for (const auto& t : exerciseTypes())
        if (endsIn(text, t.code))
            return &t;
    return nullptr;
}

const ExerciseTypeInfo* typeOfTitle(const QString& fileTitle)
{
    static const ExerciseType order[] = {ExerciseType::TextMatch, ExerciseType::PictureMatch,
                                         ExerciseType::MultiChoice, ExerciseType::SoundMatch,
                                         ExerciseType::PicSound, ExerciseType::MixGap, ExerciseType::Dialogue};
    // The order array lists the types in the table's own row order; each is matched by its whole
    // extension, such as ".QSS", not by its code.
    for (ExerciseType type : order) {
        const ExerciseTypeInfo& t = exerciseType(type);
        if (endsIn(fileTitle, t.extension))
            return &t;
    }
    return nullptr;
}
