/*
 * Strips the blanks and marks out of the text and puts them back press by press. build records
 * each removed run as a space gap or a mark group, with the position where it goes back. press
 * restores what is due at the pressed place, moves later positions on by the inserted length and
 * rewrites the text with single blanks.
 */
#include "activities/reconstruction/SpacedText.h"

#include <QRegularExpression>

#include <algorithm>

bool SpacedText::removed(QChar c)
{
    static const QString marks = QStringLiteral(" .,-:;?!/'\u00BF\u00A1");
    return marks.contains(c);
}

void SpacedText::build(const QStringList& words)
{
    text_.clear();
    spaceGaps_.clear();
    markGroups_.clear();
    clicks_ = rightClicks_ = caret_ = 0;
    // gapOpen means the last removal is a space gap still taking characters, and groupOpen means
    // the same for a mark group; any kept character closes both.
    bool gapOpen = false, groupOpen = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        for (QChar c : words[w]) {
            if (!removed(c)) {
                text_ += c;
                gapOpen = groupOpen = false;
            } else if (gapOpen) {
                spaceGaps_.back().text += c;
            } else {
                if (!groupOpen)
                    markGroups_.push_back({int(text_.size()), QString()});
                groupOpen = true;
                markGroups_.back().text += c;
            }
        }
        // A word that ends in marks keeps its blank in that group, and the marks that begin
        // the next word join it: no space gap opens after it.
        if (groupOpen) {
            markGroups_.back().text += u' ';
        } else if (gapOpen) {
            spaceGaps_.back().text += u' ';
        } else if (w + 1 < words.size()) {
            // For the words a and ¿b this gives the gap {1, " ¿"}: the ¿ opening the next word
            // joins the blank before it.
            spaceGaps_.push_back({int(text_.size()), QStringLiteral(" ")});
            gapOpen = true;
        }
    }
}

int SpacedText::restoreAt(std::vector<Removal>& list, int at, int p, QString& shown)
{
    int inserted = -1;
    for (Removal& r : list) {
        if (!r.pending || r.position != at)
            continue;
        ++rightClicks_;
        r.pending = false;
        const int length = int(r.text.size());
        for (auto* other : {&spaceGaps_, &markGroups_})
            for (Removal& o : *other)
                if (o.position > p)
                    o.position += length;
        shown.insert(caret_, r.text);
        caret_ += length;
        inserted = length;
    }
    return inserted;
}

void SpacedText::press(int p)
{
    if (finished())
        return;
    // A press where nothing goes back still counts as a click.
    ++clicks_;
    p = std::clamp(p, 0, int(text_.size()));
    caret_ = p;
    QString shown = text_;
    int last = restoreAt(spaceGaps_, p, p, shown);
    // Mark groups are looked up at the caret, which a space gap just inserted at p has moved past
    // itself.
    const int group = restoreAt(markGroups_, caret_, p, shown);
    if (group >= 0)
        last = group;
    // Collapses runs of blanks and line breaks to one blank and drops those at either end, so the
    // new text can be shorter than the shown one.
    text_ = shown.split(QRegularExpression(QStringLiteral("[ \r\n]+")), Qt::SkipEmptyParts).join(u' ');
    caret_ = std::min(p + std::max(last, 0), int(text_.size()));
}
