#pragma once
// The fixture the editors' tests share: a fresh documents folder of the test's own, the
// editor by its form class, and paths within that folder.
#include "shell/RORozoModule.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// A fresh documents folder of the test's own, and paths within it.
class EditorFolderTest : public tk::ScreenTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        RORozoModule.DefaultFolder = dir.path();
        RORozoModule.LanguageOffset = 0;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files(const QString& folder) const { return QDir(path(folder)).entryList(QDir::Files); }
};

template <class Editor>
class EditorTest : public EditorFolderTest {
protected:
    Editor& editor() { return rt::F<Editor>(); }
    Editor& shown()
    {
        editor().Show();
        return editor();
    }
    // The first n items of the fresh draw, sorted: a launch drew them from the rows.
    static QStringList drawnItems(int n)
    {
        QStringList drawn;
        for (int i = 0; i < n; ++i)
            drawn << RORozoModule.ShuffledItems.value(i).toString();
        drawn.sort();
        return drawn;
    }
};
