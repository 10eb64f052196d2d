#pragma once
// The Mix & Gap editor: the text of up to 250 words, the tile and mix instructions, one
// sound clip and the language, with the launchers of every Mix & Gap activity.
#include "editors/text/TextEditorFrame.h"
#include "formats/MixGapFile.h"

class frmLongTextIn : public TextEditorFrame {
    RT_FORM(frmLongTextIn)
public:
    frmLongTextIn();

    rt::Label Label3{this, "Label3"};
    rt::TextBox Text1{this, "Text1"};
    rt::Label Label1{this, "Label1"};
    rt::TextBox Text2{this, "Text2"};
    rt::Label Label2{this, "Label2"};
    rt::TextBox Text3{this, "Text3"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::Label Label21{this, "Label21"};
    rt::Label Label22{this, "Label22"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command2{this, "Command2"};

    rt::Menu mnuExercise{this, "mnuExercise"};
    rt::Menu mnuTile3x3Item{&mnuExercise, "mnuTile3x3Item"};
    rt::Menu mnuTile4x4Item{&mnuExercise, "mnuTile4x4Item"};
    rt::Menu mnuTile5x5Item{&mnuExercise, "mnuTile5x5Item"};
    rt::Menu mnuClozeItem{&mnuExercise, "mnuClozeItem"};
    rt::Menu mnu1in3Item{&mnuExercise, "mnu1in3Item"};
    rt::Menu mnuMixSingleItem{&mnuExercise, "mnuMixSingleItem"};
    rt::Menu mnuTextMixItem{&mnuExercise, "mnuTextMixItem"};
    rt::Menu mnuLetter1Item{&mnuExercise, "mnuLetter1Item"};
    rt::Menu mnuLetter2Item{&mnuExercise, "mnuLetter2Item"};
    rt::Menu mnuMillionaireItem{&mnuExercise, "mnuMillionaireItem"};
    rt::Menu mnuSpacedOutItem{&mnuExercise, "mnuSpacedOutItem"};
    rt::Menu mnuClickerItem{&mnuExercise, "mnuClickerItem"};
    rt::Menu mnuSound{this, "mnuSound"};
    rt::Menu mnuAddSoundItem{&mnuSound, "mnuAddSoundItem"};
    rt::Menu mnuRemoveSoundItem{&mnuSound, "mnuRemoveSoundItem"};

    void Command1_Click() { mnuView_Click(); }
    void Command2_Click() { mnuReturnItem_Click(); }
    void Command3_Click() { mnuClozeItem_Click(); }
    void mnuView_Click();
    void mnuWorksheets_Click();
    void mnuClozeItem_Click();
    void mnuAddSoundItem_Click();
    void mnuRemoveSoundItem_Click();

    // What a launcher asks of the text, and how it opens its target.
    struct Launcher {
        enum Instructions { None, Tile, Mix, Both };
        enum Opening {
            LoadThenShow,     // load the target, hide the editor, show the target
            ShowsItself,      // hide the editor, load the target: it shows itself
            MayRefuse,        // as ShowsItself; a target that refuses shows the front page
        };
        QString target;
        int minimum = 2;
        int maximum = MixGapFile::kMaxWords;
        QString tooFew;
        QString tooFewTitle;
        Instructions instructions = Tile;
        Opening opening = LoadThenShow;
    };
    // The launchers of the Exercise menu, the gap editor, View Exercises and Worksheets.
    static const Launcher& launcher(const QString& target);
    void launch(const Launcher& l);

protected:
    int collect() override;
    bool hasContent(int count) const override { return count >= 2; }
    bool checkSave(int count, bool offered) override;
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
    void showClip(const QString& name, const QString& path);
    void defaultInstructions();
};
