#pragma once
// Whether what a window shows in words shows whole: every caption of a label, button, option
// button, check box and frame on screen is measured in the font it is drawn in and checked
// against its control and the window's client area, every line of a wrapped label included;
// no control drawn above a label lies over its text; a button or the help picture never lies
// across the edge of a panel.
#include "runtime/Form.h"

#include <QStringList>

namespace tk {

// One line per fault on the shown form: "frmX Label2(3): "text" reaches beyond its label
// (bottom by 240) in Arial 14pt". Empty when every caption on screen shows whole and
// uncovered and no button straddles a panel's edge.
QStringList captionFaults(rt::Form& form);

// The faults of every form on screen now.
QStringList captionFaultsOnScreen();

// While one lives, the screens stand still: each label's text is laid out once, and what each
// control paints is worked out once, however many checks ask (every label asks of every control
// drawn over it). Looks nest; the outermost ends it.
class OneLook {
public:
    OneLook();
    ~OneLook();
    OneLook(const OneLook&) = delete;
    OneLook& operator=(const OneLook&) = delete;

private:
    bool owner_ = false;
};

// Where a label's text shows, in its container's twips: empty when it shows none (no words, or
// wholly under what is drawn over it).
QRectF shownText(rt::Label& label, rt::Form& form);

// A universal exercise: match pairs with pictures, clips and Pic-Sound media and the
// instructions above them, a Mix & Gap text with gaps, a dialogue and a multiple-choice quiz,
// all at once, so that any screen of either program finds what it needs.
void everyExerciseKind();

// Sixteen ordinary sentences of 20 to 100 characters in the output language at
// `languageOffset` (0 English, 300 Welsh, 600 French, 900 Italian), accents and apostrophes
// as pupils write them; the same sixteen meanings in each language.
QStringList sentences(int languageOffset);
// The universal exercise made of such sentences: the answers and the match instructions, the
// Mix & Gap text (the sixteen sentences, with gaps), the dialogue (the sentences of 20 words
// or fewer) and the quiz's answers in the language at `languageOffset`, the prompts in another
// (French for English, English for the others).
void everyExerciseKindInSentences(int languageOffset);

// `count` runs of `words` words, taken one after another from the sixteen sentences at
// `languageOffset` (round again from the first when they run out).
QStringList runsOfWords(int languageOffset, int count, int words);
// The universal exercise of long items in the language at `languageOffset`: answers of 12
// words with prompts of 8 in another language (so that a pair is the 20 words Jumbled Words
// takes at most), the Mix & Gap text, the quiz's answers, and a dialogue of fourteen lines of
// 20 words.
void everyExerciseKindInLongItems(int languageOffset);

// Sixteen items of 20 words in the language at `languageOffset`, the most a word activity takes
// from a pair's side or a dialogue line: item k is sentence k of the sixteen and the sentences
// after it (round again from the first), cut after its twentieth word.
QStringList longestItems(int languageOffset);
// The universal exercise of the longest items: answers and prompts of 20 words (the prompts in
// another language), a dialogue of fourteen lines of 20 words, the quiz's answers, the Mix & Gap
// text of the sixteen sentences, and every activity's instructions as long as its editor lets a
// teacher type them.
void everyExerciseKindInLongestItems(int languageOffset);

// The longest instructions a box of `chars` characters takes in the language at
// `languageOffset`: the words of the sixteen sentences one after another (round again from the
// first), cut at `chars` characters.
QString longestInstructions(int languageOffset, int chars);
// Every activity's instructions in the shared state as long as its editor takes them.
void withLongestInstructions(int languageOffset);

} // namespace tk
