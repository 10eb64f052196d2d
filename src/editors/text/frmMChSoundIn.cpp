/*
 * Lets the Multi-Choice editor set, change or remove a sound clip for either the whole quiz or the
 * question on screen, keeping names and paths in RORozoModule. OpenFor writes PickerCaller before
 * prepare reads it into caller_, which decides the target. prepare also records the current
 * exercise and loads the stored clip into the player. File1_Click lets lists_ set chosenPath_, the
 * name label and the player. OK and Delete write shared state and refresh the editor's sound
 * display only while that exercise is still current.
 */
#include "editors/text/frmMChSoundIn.h"

#include "editors/FileCommands.h"
#include "editors/text/frmMultiInput.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Built once, when the program starts, and shared by every name shown in Label2.
const QString kNameTip = soundNameTip();

frmMultiInput* editorMChSoundIn()
{
    return dynamic_cast<frmMultiInput*>(FileCommands::loadedForm(editorOf(ExerciseType::MultiChoice)));
}

} // namespace

frmMChSoundIn::frmMChSoundIn() : Form(FormName)
{
    setCaption("Multi-Choice Sound Input");
    designSoundChooser(*this);
}

void frmMChSoundIn::OpenFor(const QString& caller)
{
    // Set before prepare runs, here or in Form_Load, because prepare copies it into caller_.
    RORozoModule.PickerCaller = caller;
    frmMChSoundIn& chooser = F<frmMChSoundIn>();
    if (chooser.loaded())
        chooser.prepare();
    chooser.Show();
}

void frmMChSoundIn::Form_Load() { prepare(); }

// Every step runs even when an earlier one fails. A clip already chosen opens on its
// folder, loaded but not playing.
void frmMChSoundIn::prepare()
{
    const auto& m = RORozoModule;
    const int q = frmMultiInput::question();
    // From here on, the copy in caller_ decides between the whole quiz and the question.
    caller_ = m.PickerCaller;
    exercise_ = FileCommands::currentExercise();
    lists_.startIn(m.MediaDrive, m.MediaFolder);
    QString name;
    if (wholeQuiz()) {
        setCaption("Multi-Choice Sound Input - Whole Quiz");
        chosenPath_ = m.QuizSoundPath;
        name = m.QuizSoundName;
    } else {
        setCaption(QStringLiteral("Multi-Choice Sound Input - Question %1").arg(q));
        chosenPath_ = m.QuestionSoundPaths[q];
        name = m.QuestionSoundNames[q];
    }
    // A stored name with no path is shown as no clip at all.
    if (chosenPath_.isEmpty())
        name.clear();
    else
        lists_.openOn(chosenPath_);
    NameBox::show(Label2, name, kNameTip);
    // A failure to load the clip is ignored, so the chooser still opens.
    ignoreFailure([&] { MediaPlayer1.setFileName(ExerciseMedia::editorMediaFile(chosenPath_)); });
}

void frmMChSoundIn::File1_Click() { lists_.pickClip(chosenPath_, Label2, kNameTip, MediaPlayer1); }

bool frmMChSoundIn::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

void frmMChSoundIn::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    // A new clip is taken only when it can be played.
    const QString current = wholeQuiz() ? m.QuizSoundPath : m.QuestionSoundPaths[frmMultiInput::question()];
    // Only a new, non-empty clip is checked: pressing OK on the clip already stored, or on none,
    // skips both checks. A refused check returns with the chooser still open.
    if (!chosenPath_.isEmpty() && chosenPath_ != current &&
        (!keepableChoice(chosenPath_, Caption()) || !playableChoice(chosenPath_, Caption())))
        return;
    // The name is always the last part of the path it names.
    const QString name = chosenPath_.isEmpty() ? QString() : rt::pathtext::fileName(chosenPath_);
    // Drive and folder are remembered only when a clip was chosen.
    if (!chosenPath_.isEmpty()) {
        m.MediaDrive = Drive1.Drive();
        m.MediaFolder = Dir1.Path();
    }
    frmMultiInput* e = editorMChSoundIn();
    // With no clip chosen, OK empties the whole-quiz sound but leaves a question's sound as it
    // was.
    if (wholeQuiz()) {
        m.QuizSoundName = name;
        m.QuizSoundPath = chosenPath_;
        if (e)
            e->showQuizSound();
    } else if (!chosenPath_.isEmpty()) {
        const int q = frmMultiInput::question();
        m.QuestionSoundNames[q] = name;
        m.QuestionSoundPaths[q] = chosenPath_;
        if (e)
            e->showQuestionSound();
    }
    Unload();
}

void frmMChSoundIn::Command2_Click() { Unload(); }

void frmMChSoundIn::Command3_Click()
{
    auto& m = RORozoModule;
    // The chooser's own choice, label and player are cleared even when the exercise has changed.
    chosenPath_.clear();
    NameBox::show(Label2, QString(), kNameTip);
    ignoreFailure([&] { MediaPlayer1.setFileName(QString()); });
    if (forItsExercise()) {
        frmMultiInput* e = editorMChSoundIn();
        if (wholeQuiz()) {
            m.QuizSoundName.clear();
            m.QuizSoundPath.clear();
            if (e)
                e->showQuizSound();
        } else {
            const int q = frmMultiInput::question();
            // A question with no stored name is left alone, and the editor is not refreshed.
            if (!m.QuestionSoundNames[q].isEmpty()) {
                m.QuestionSoundNames[q].clear();
                m.QuestionSoundPaths[q].clear();
                if (e)
                    e->showQuestionSound();
            }
        }
    }
    Unload();
}

RT_REGISTER_FORM(frmMChSoundIn)
