/*
 * Defines seven help pages, one per exercise type. Each constructor only passes HowToPage its form
 * name, a title in title case, the same title in sentence case, and a HowToText built from a list
 * of paragraphs. All counts and folder suffixes in the pages are literal text, so they change only
 * when these strings are edited. Each class is passed to RT_REGISTER_FORM at the end.
 */
#include "shell/frmHelpPages.h"

// Six paragraphs for Text Match. They state up to 16 pairs, a reshuffle of the matches at every
// start, an end at the first empty left-hand box and a minimum of two pairs. They also cover the
// instructions box, the Jumbled Words tick box, the sound-clip limit to two activities and the
// _sounds folder.
frmHelpTMatch::frmHelpTMatch()
    : HowToPage(FormName, "How to Make Text Match Exercises", "How to make Text Match exercises",
                HowToText({
                    "Text Match is the easiest of all the exercise types to create. Type up to 16 pairs of texts: an "
                    "item in the Fixed Items column on the left and its match in the Jumbled Items column on the "
                    "right, on the same row.",
                    "You do not need to jumble the right-hand column yourself. Type each match beside its item; "
                    "Corvandel shuffles the matches every time an activity starts. The exercise ends at the first "
                    "empty box in the left-hand column, and it needs at least two pairs.",
                    "The instructions box holds the text that pupils see. Choosing a language from the Output "
                    "Language menu replaces it with the default instructions in that language.",
                    "Jumbled Words is the one activity that is not offered by default. Tick the jumbled words box to "
                    "make it available.",
                    "You can attach one sound clip with Add / change sound file in the Sound menu. With a sound file "
                    "the exercise offers only the plain drag-and-drop match and jumbled words.",
                    "Save the exercise from the File menu. A clip is copied into a folder beside the exercise file "
                    "whose name ends in _sounds. Click View Exercises to see the front page and try the activities, "
                    "or choose Worksheets to print.",
                }))
{
}

// Six paragraphs for Picture Match. They state up to 16 pictures, the picture window and Delete
// Pic, which moves later rows up. They add that a row counts only with a picture, that at least
// two pictures are needed and that the texts are jumbled at start. They close with the
// instructions and the _pics folder that must travel with the file.
frmHelpPMatch::frmHelpPMatch()
    : HowToPage(FormName, "How to Make Picture Match Exercises", "How to make Picture Match exercises",
                HowToText({
                    "A Picture Match exercise pairs up to 16 pictures with texts. Pupils match each picture with its "
                    "text by clicking on them in any order.",
                    "Click on the picture box of a row to choose a picture. The picture window lets you browse your "
                    "drives and folders, shows a preview of the file you click, and puts the picture into the row "
                    "when you click OK. Delete Pic removes the picture and moves the rows below it up. Then type the "
                    "text that goes with the picture in the box beside it.",
                    "A row counts only when it has a picture; the exercise ends at the first row without one, and it "
                    "needs at least two pictures. The matching texts are jumbled for the pupils when an activity "
                    "starts.",
                    "Type your own instructions at the top of the window, or choose an output language to get its "
                    "default instructions.",
                    "When you save, the pictures are copied into a folder beside the exercise file whose name ends "
                    "in _pics. Keep that folder with the file when you copy the exercise to another computer.",
                    "Click View Exercises to see the front page and try the activities, or choose Worksheets to "
                    "print.",
                }))
{
}

// Six paragraphs for Sound Match. They cover up to 16 clips, the Edit, Play and Delete Clip
// controls of each row, and the rule that a row counts only with a clip. They also state a minimum
// of two pairs, the Jumbled Words tick box and the _sounds folder.
frmHelpSMatch::frmHelpSMatch()
    : HowToPage(FormName, "How to Make Sound Match Exercises", "How to make Sound Match exercises",
                HowToText({
                    "A Sound Match exercise pairs up to 16 sound clips with texts: pupils listen to a clip and find "
                    "the text that goes with it.",
                    "Each row has an Edit button, a Play button, the name of its clip and a text box. Click Edit to "
                    "choose a clip in the sound window: pick a drive, a folder and a file, listen to it, and click "
                    "OK. Delete Clip removes the clip and moves the rows below it up. Then type the matching text in "
                    "the row's box. Play lets you hear the clip again at any time.",
                    "A row counts only when it has a clip, and the exercise ends at the first row without one. Make "
                    "at least two pairs.",
                    "Type the instructions for your pupils in the instructions box, or choose an output language to "
                    "get its default text. Tick the box to offer the Jumbled Words activity, which is not available "
                    "otherwise.",
                    "When you save, the clips are copied into a folder beside the exercise file whose name ends in "
                    "_sounds. Keep that folder with the file.",
                    "Click View Exercises to see the front page and try each activity as your pupils will.",
                }))
{
}

// Six paragraphs for Pic-Sound. They describe a 16-cell grid. The question count is the run of
// complete picture-and-clip pairs from cell 1, and a half-filled cell ends it. At least two pairs
// are needed, and the media go into a folder ending in _files.
frmHelpPS::frmHelpPS()
    : HowToPage(FormName, "How to Make Pic-Sound Exercises", "How to make Pic-Sound exercises",
                HowToText({
                    "A Pic-Sound exercise pairs sound clips with pictures: pupils hear a clip and click on the "
                    "picture that belongs to it.",
                    "The window shows 16 cells in a grid, one for each question. In each cell, click the picture "
                    "area to choose a picture and the sound button to choose a clip; the choosers let you browse "
                    "your drives and folders and pick a file. The play button lets you hear a cell's clip again.",
                    "Fill the cells in order from the first. The number of questions is the number of complete pairs "
                    "counted from cell 1: a cell with a picture but no clip, or a clip but no picture, ends the "
                    "exercise there. You need at least two complete pairs before you can view the exercise.",
                    "Type the instructions for your pupils in the box, or choose an output language to get its "
                    "default instructions.",
                    "When you save, the pictures and clips are copied into a folder beside the exercise file whose "
                    "name ends in _files. Keep that folder with the file.",
                    "Click View Exercises to see the front page and try the activities.",
                }))
{
}

// Six paragraphs for Mix & Gap. They give the 2 to 250 word range, the list of activities built
// from the one text and the gap editor, where clicking a word makes a gap. They also mention the
// two instruction boxes and the _sounds folder.
frmHelpMaG::frmHelpMaG()
    : HowToPage(FormName, "How to Make Mix & Gap Exercises", "How to make Mix & Gap exercises",
                HowToText({
                    "A Mix & Gap exercise is built from one short text of 2 to 250 words. Type or paste your text "
                    "into the large box. Lines you type are run together as one paragraph.",
                    "From this one text Corvandel makes many activities: tiles, mixed words and mixed text, 1 in 3, "
                    "next word, next letter, spaced-out text, the tower-block quiz and gap fill. Some need longer "
                    "texts than others; the front page tells you when one is not available.",
                    "Edit the instructions for the tile exercises and for the mix exercises in the two boxes below "
                    "the text.",
                    "To make a gap-fill exercise, click Edit / Create Gap-Fill Exercise. The gap editor shows every "
                    "word of your text: click a word to turn it into a gap. You can step through the gaps, delete "
                    "one or all of them, change the gap-fill instructions and test the exercise before you go back.",
                    "A sound clip can be attached from the Sound menu; it is copied into a folder ending in _sounds "
                    "beside the file when you save.",
                    "Click View Exercises to see the front page and try the activities, or choose Worksheets to "
                    "print.",
                }))
{
}

// Five paragraphs for Dialogue. They cover two speakers with up to seven lines each, typed in
// alternating order, with the dialogue ending at the first empty box. They name four activities,
// Gap Dialogue with four levels, the _dialsound folder, and worksheets that need at least two
// lines.
frmHelpDial::frmHelpDial()
    : HowToPage(FormName, "How to Make Dialogue Exercises", "How to make Dialogue exercises",
                HowToText({
                    "A Dialogue exercise is a conversation between two speakers, A and B, with up to seven lines "
                    "each. Type the lines in speaking order from the top: A, then B, then A again, and so on. The "
                    "dialogue ends at the first empty box, so leave no gaps.",
                    "Pupils work with your dialogue in four activities: Line Jumble, where they put the lines in "
                    "order; Half Lines, where they join the beginnings and ends of lines; Word Jumble, where they "
                    "put the words of each line in order; and Gap Dialogue, where they type missing words at four "
                    "levels of difficulty.",
                    "Each activity has its own instructions in the boxes on the right. You can change them, or "
                    "choose an output language to get the default instructions in that language.",
                    "A sound clip, for example a recording of the dialogue, can be attached from the Sound menu. "
                    "When you save, it is copied into a folder ending in _dialsound beside the exercise file.",
                    "Click View Exercises to see the front page and try the activities. Worksheets prints the "
                    "dialogue exercises on paper and needs at least two lines.",
                }))
{
}

// Five paragraphs for Multi Choice. They cover up to 100 questions, each with up to ten answers a
// to j and at least one ticked, optional responses and a default response when blank. A question
// missing its text, its first answer or a tick is left out. Media go into a folder ending in
// _files.
frmHelpMC::frmHelpMC()
    : HowToPage(FormName, "How to Make Multi Choice Exercises", "How to make Multi Choice exercises",
                HowToText({
                    "A Multi Choice exercise is a quiz of up to 100 questions. Give it a title and instructions, "
                    "then write the questions one at a time.",
                    "For each question type the question text and up to ten answers, a to j, without leaving an "
                    "empty answer box in between. Tick the box beside every correct answer; at least one must be "
                    "ticked. In the right-hand column you may type the response a pupil sees on clicking each "
                    "answer; if you leave it blank, a default response is used. The answers are jumbled when the "
                    "quiz starts.",
                    "Click on the picture area to add a picture to the question. The Sounds menu adds a clip to the "
                    "question or to the whole quiz.",
                    "Use Next Question and Previous Question to move through the quiz. A question without text, "
                    "without a first answer or without a ticked answer is not part of the quiz.",
                    "When you save, pictures and clips are copied into a folder ending in _files beside the "
                    "exercise. View Exercise shows the quiz as pupils see it, Worksheet prints it, and View Test "
                    "Scores lists the results of pupils' tests.",
                }))
{
}

// One RT_REGISTER_FORM line for each of the seven classes above.
RT_REGISTER_FORM(frmHelpTMatch)
RT_REGISTER_FORM(frmHelpPMatch)
RT_REGISTER_FORM(frmHelpSMatch)
RT_REGISTER_FORM(frmHelpPS)
RT_REGISTER_FORM(frmHelpMaG)
RT_REGISTER_FORM(frmHelpDial)
RT_REGISTER_FORM(frmHelpMC)
