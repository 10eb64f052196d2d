#pragma once
// Shared set-up of the match screen tests: the exercise state as a front page leaves it,
// front pages to return to, and small finders.
#include "testkit/TestKit.h"

#include "runtime/Form.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

namespace matchtest {

// The front page the screen returns to, stood in for until the test ends: the match
// screens are tested apart from the real front pages.
inline void ensureFrontPage(const char* name) { tk::standIn(QString::fromLatin1(name)); }

// The match data as a front page leaves it before launching: ShuffledItems given.
inline void setMatchData(const QStringList& fixed, const QStringList& jumbled, const QStringList& shuffled)
{
    tk::matchPairs(fixed, jumbled, shuffled);
    auto& m = RORozoModule;
    m.MatchInstructions = "Drag the items on the right into the middle to match with the items on the left.";
    m.ExerciseFileName = "animals.QXL";
}

// n generated pairs "prompt k" / "answer k", shuffled by reversing.
inline void setGeneratedData(int n)
{
    const QStringList jumbled = tk::numbered("answer %1", n);
    setMatchData(tk::numbered("prompt %1", n), jumbled, QStringList(jumbled.rbegin(), jumbled.rend()));
}

// Small picture and clip files in the test's documents folder.
using tk::writeClip;
using tk::writePicture;

template <class Array>
int indexOfCaption(const Array& labels, const QString& caption)
{
    for (auto& l : labels)
        if (l.Visible() && l.Caption() == caption)
            return l.Index();
    return -1;
}

} // namespace matchtest
