#pragma once
#include <QString>
#include <QPixmap>
#include <QCursor>
#include <QIcon>
// Text of one table id, or "" when the table has none.
QString LoadResString(int id);
// Starts reading the table on a thread of the application's pool, so that a program's first
// window does not wait for it. Called once the application object exists; the first text
// asked for before the reading ends waits for it, and the table is read only once.
void ReadStringsInBackground();
// Language-dependent text: baseId + languageOffset (0, 300, 600, 900; any other offset
// counts as English); an id the language block lacks gives the English text.
QString LangString(int baseId, int languageOffset);
// Exercise type picture 101..107 (200 x 145), and the custom pointer (icon 101).
QPixmap LoadResPicture(int id);
QCursor LoadResPointer();
// The program icon of both programs.
QIcon ProgramIcon();
// Language-dependent text in the exercise's output language: RORozoModule.LanguageOffset,
// the language line as read, through ExerciseFile::outputLanguage.
QString LangString(int baseId);
