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

// A plain window standing in for a front page that is not built in this program yet.
class StandInFront : public rt::Form {
public:
    explicit StandInFront(const char* name) : Form(name) {}
};

inline void ensureFrontPage(const char* name)
{
    if (!rt::Forms::exists(QString::fromLatin1(name)))
        rt::Forms::add(name, [name] { return std::unique_ptr<rt::Form>(new StandInFront(name)); });
}

inline QVector<rt::Variant> variants(const QStringList& texts, int size)
{
    QVector<rt::Variant> v(size);
    for (int i = 0; i < texts.size(); ++i)
        v[i] = texts[i];
    return v;
}

// The match data as a front page leaves it before launching: ShuffledItems given.
inline void setMatchData(const QStringList& fixed, const QStringList& jumbled, const QStringList& shuffled)
{
    auto& m = RORozoModule;
    const int n = int(jumbled.size());
    m.ItemCount = n;
    m.FixedItems = variants(fixed, n + 1);
    m.JumbledItems = variants(jumbled, n + 1);
    m.ShuffledItems = variants(shuffled, n + 1);
    m.MatchInstructions = "Drag the items on the right into the middle to match with the items on the left.";
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "animals.QXL";
}

// n generated pairs "prompt k" / "answer k", shuffled by reversing.
inline void setGeneratedData(int n)
{
    QStringList fixed, jumbled, shuffled;
    for (int i = 0; i < n; ++i) {
        fixed << QStringLiteral("prompt %1").arg(i + 1);
        jumbled << QStringLiteral("answer %1").arg(i + 1);
    }
    for (int i = n - 1; i >= 0; --i)
        shuffled << jumbled[i];
    setMatchData(fixed, jumbled, shuffled);
}

// Writes a small picture file of one colour and returns its path.
inline QString writePicture(const QString& name, QColor colour)
{
    const QString path = tk::system().documentsDir + name;
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path, "PNG");
    return path;
}

// Writes a file that stands for a sound clip and returns its path.
inline QString writeClip(const QString& name)
{
    const QString path = tk::system().documentsDir + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("RIFF");
    return path;
}

template <class Array>
int indexOfCaption(const Array& labels, const QString& caption)
{
    for (auto& l : labels)
        if (l.Visible() && l.Caption() == caption)
            return l.Index();
    return -1;
}

} // namespace matchtest
