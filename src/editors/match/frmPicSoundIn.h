#pragma once
// The Pic-Sound editor: up to 16 questions of a sound clip and a picture in a 4 x 4 grid of
// cells, and the instructions. The questions live in the Pic-Sound arrays of the exercise
// state, which the two choosers fill; the cells show them.
#include "editors/match/MatchEditorFrame.h"

class frmPicSoundIn : public MatchEditorFrame {
    RT_FORM(frmPicSoundIn)
public:
    frmPicSoundIn();

    rt::Label Label4{this, "Label4"};
    rt::TextBox Text1{this, "Text1"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};             // question numbers 1 to 16
    rt::ControlArray<rt::Label> Label2{this, "Label2"};             // "Current Sound Clip:"
    rt::ControlArray<rt::Label> Label3{this, "Label3"};             // the clip's name, "None"
    rt::ControlArray<rt::CommandButton> Command2{this, "Command2"}; // Edit Sound
    rt::ControlArray<rt::CommandButton> Command3{this, "Command3"}; // Play Sound
    rt::ControlArray<rt::Image> Image1{this, "Image1"};             // the picture
    rt::Line Line1{this, "Line1"};
    rt::Line Line2{this, "Line2"};
    rt::Line Line3{this, "Line3"};
    rt::Line Line4{this, "Line4"};
    rt::Line Line5{this, "Line5"};
    rt::Line Line6{this, "Line6"};
    rt::CommandButton Command4{this, "Command4"};
    rt::CommandButton Command1{this, "Command1"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    static constexpr rt::OleColor kNoClip = 0xC0FFFF;
    static constexpr rt::OleColor kClip = 0xFFFF;

    void Image1_Click(int index);     // the picture chooser for that cell
    void Command2_Click(int index);   // Edit Sound: the sound chooser for that cell
    void Command3_Click(int index);   // Play Sound
    void Command4_Click() { mnuView_Click(); }
    void Command1_Click() { mnuReturnItem_Click(); }
    void mnuView_Click();

    // Cell i from the arrays: its picture, and its clip's name or "None".
    void showCell(int i);
    void showPicture(int i);
    void showClip(int i);

    // The editor when it is loaded; the choosers write to its cells only then.
    static frmPicSoundIn* loaded();
    // Question `row` goes: every later question moves up one, pictures and clips alike, and
    // the last one ends empty. The editor's cells follow.
    static void removeQuestion(int row);
    // The leading rows with a picture, and with a clip.
    static int pictureRun();
    static int soundRun();

    static const QString kDelayNotice;

protected:
    int gather(bool withInstructions) override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    bool canSave(int count, bool saveAs) override;
    rt::TextBox& instructionBox() override { return Text1; }
    QString instructions() const override;
    void setInstructions(const QString& text) override;
    rt::MediaPlayer* player() override { return &MediaPlayer1; }
    void loadContent() override;
    void aboutToWrite() override;
    QStringList savedTexts() const override;
    std::vector<MatchMedia::Medium> media() const override;
    void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) override;
    void pointAtCopies(const std::vector<MatchMedia::Result>& media) override;
    std::function<void()> readExercise(const QString& path) override;
    void fillRows() override;
    void clearExercise(bool closing) override;
};
