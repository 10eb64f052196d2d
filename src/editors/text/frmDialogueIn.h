#pragma once
// The Dialogue editor: up to seven lines for each of two speakers in speaking order, the
// instructions of the four dialogue activities, one sound clip and the language, with the
// launchers of the activities, the front page and the worksheets.
#include "editors/ExerciseSaving.h"
#include "editors/text/TextEditorFrame.h"
#include "formats/DialogueFile.h"

class frmDialogueIn : public TextEditorFrame {
    RT_FORM(frmDialogueIn)
public:
    frmDialogueIn();

    static constexpr int kRows = DialogueFile::kMaxLines;

    rt::Label Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // "A:"
    rt::ControlArray<rt::TextBox> Text1{this, "Text1"};     // speaker A, line k+1
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // "B:"
    rt::ControlArray<rt::TextBox> Text2{this, "Text2"};     // speaker B, line k+1
    rt::ControlArray<rt::Label> Label4{this, "Label4"};     // the instruction headings
    rt::TextBox Text3{this, "Text3"};                       // Line Jumble
    rt::TextBox Text4{this, "Text4"};                       // Half Lines
    rt::TextBox Text5{this, "Text5"};                       // Word Jumble
    rt::TextBox Text6{this, "Text6"};                       // Gap Dialogue
    rt::Label Label21{this, "Label21"};
    rt::Label Label22{this, "Label22"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    rt::Menu mnuExercise{this, "mnuExercise"};
    rt::Menu mnuLineJumbleItem{&mnuExercise, "mnuLineJumbleItem"};
    rt::Menu mnuHalfLinesItem{&mnuExercise, "mnuHalfLinesItem"};
    rt::Menu mnuWordJumbleItem{&mnuExercise, "mnuWordJumbleItem"};
    rt::Menu mnuGapDialogueItem{&mnuExercise, "mnuGapDialogueItem"};
    rt::Menu mnuSound{this, "mnuSound"};
    rt::Menu mnuAddSoundItem{&mnuSound, "mnuAddSoundItem"};
    rt::Menu mnuRemoveSoundItem{&mnuSound, "mnuRemoveSoundItem"};

    void Command1_Click() { mnuView_Click(); }
    void Command2_Click() { mnuReturnItem_Click(); }
    void mnuView_Click();
    void mnuWorksheets_Click();
    void mnuLineJumbleItem_Click();
    void mnuHalfLinesItem_Click();
    void mnuWordJumbleItem_Click();
    void mnuGapDialogueItem_Click();
    void mnuAddSoundItem_Click();
    void mnuRemoveSoundItem_Click();

    // An instruction box's text as it is stored: a CR goes with the character after it, so
    // two lines run together.
    static QString instructionText(const QString& box);

protected:
    int collect() override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    bool hasContent(int count) const override { return count >= 1; }
    bool checkSave(int count, bool offered) override { return count >= 1; }
    std::vector<MatchMedia::Medium> savedMedia() const override;
    QStringList savedContent(int count) override;
    std::vector<MatchMedia::Result> writeExercise(const QString& path, const QString& mediaFolder) override;
    std::function<void()> readExercise(const QString& path, const QString& mediaFolder) override;
    void clearExercise(bool closing) override;
    void showExercise() override;
    void loadContent() override;
    void languageChanged() override;
    rt::MediaPlayer* player() override { return &MediaPlayer1; }
    void opened() override;

private:
    // What a launcher needs and how it refuses.
    struct Launch {
        QString target;
        int minimum;
        QString tooFew;     // shown with one line too few; with none nothing is said
    };
    void launch(const Launch& l);
    // The lines in speaking order up to the first empty box; returns how many.
    int takeLines();
    // Every box in speaking order, A1, B1, A2 ..., and the box of one line.
    static std::vector<DialogueTurn> boxOrder() { return DialogueFile::speakingOrder(kRows, kRows); }
    rt::TextBox& box(const DialogueTurn& t) { return t.speakerB ? Text2(t.index) : Text1(t.index); }
    void takeInstructions();
    void defaultInstructions();
    void showClip();
};
