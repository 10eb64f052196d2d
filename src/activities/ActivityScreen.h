#pragma once
// What every activity window shares: its fixed window, the help picture and Help, Restart's
// fresh screen, Return to the front page (Close of the player's single game), clips that stay
// silent and pictures that show empty when their file cannot be opened.
#include "formats/DialogueFile.h"
#include "runtime/Form.h"
#include "shell/ExerciseMedia.h"

#include <QStringList>

#include <utility>
#include <vector>

class ActivityScreen : public rt::Form {
public:
    // A fixed window of 11880 x 8205 twips on the given background.
    ActivityScreen(const char* name, rt::OleColor background);

    // Shows the screen, its buttons first taking the room beside them that their captions need
    // (textfit::widenButtons).
    void Show(int modal = 0);

protected:
    // True in the player while a single-game file runs.
    static bool singleGame();
    // String 106 "Return", or 268 "Close" for a single-game file in the player.
    static QString returnCaption();

    // Gives a player a clip; a clip that cannot be opened leaves it silent and is named, once
    // on the screen.
    static void playClip(rt::MediaPlayer& player, const QString& path);
    // A picture that cannot be opened leaves the image empty and is named, once on the screen.
    static void showPicture(rt::Image& image, const QString& path);
    // The pictures of a screen (each image and its path), read side by side: ahead of the
    // showPicture calls that find them read, or shown at once.
    static void readPicturesAhead(const std::vector<std::pair<rt::Image*, QString>>& shown);
    static void showPictures(const std::vector<std::pair<rt::Image*, QString>>& shown);
    // A filled shape without border at its place.
    static void paintPanel(rt::Shape& shape, double left, double top, double width, double height,
                           rt::OleColor colour);
    // A visible player that waits for its own play button, holding `path`; hidden without a clip.
    static void setUpClip(rt::MediaPlayer& player, const QString& path);
    // The help picture: the design picture and tooltip of every HelpPic.
    static void designHelpPic(rt::Image& helpPic, double left, double top);

    // Help: stops the clip (when the screen has one) and shows the help text titled
    // "Instructions".
    void showHelp(int helpId, rt::MediaPlayer* player);
    // Restart: draws ShuffledItems again when asked, then a fresh screen is loaded and shown.
    void restartScreen(bool drawShuffle);
    // Return: stops the clip, shows the front page and unloads the screen and the family's
    // match screen (named, or else the one of the front page's type). For a single-game file
    // in the player it closes the screen, the match screen and, last, the front page, which
    // ends the player.
    void returnToFront(const char* frontPage, rt::MediaPlayer* player, const char* matchScreen = nullptr);
    // A result: `prompt` in a message box with an OK button and `title` (empty unless given),
    // while `labels` stand out on an opaque `colour`; when the box closes each takes back its
    // own background.
    void highlightWhileMessage(const std::vector<rt::Label*>& labels, rt::OleColor colour, const QString& prompt,
                               const QString& title = QString());

private:
    // The shares this screen gave up on and what it told of its media: each once while it is up.
    ScreenMedia media_{*this};
};

// Pieces the word and text activities share.
namespace activitykit {

// The words of a text: blanks and carriage returns separate words, the character after a
// carriage return is passed over, runs of separators give no empty words.
QStringList splitWords(const QString& text);
// Whether each speaker's count lies within 0..DialogueFile::kMaxLines, so that every line has
// its row.
bool dialogueFits();
// The dialogue's lines in speaking order (DialogueFile::speakingOrder); empty when it does not
// fit.
std::vector<DialogueTurn> dialogueTurns();
QStringList dialogueLines();

} // namespace activitykit
