#pragma once
// Helpers of the real services, shared with their tests.
#include <QString>
#include <QStringList>

#include <optional>


class QFont;

namespace rt {

// "Desc|*.A;*.B|Desc2|*.C" -> {"Desc (*.A *.B)", "Desc2 (*.C)"}.
QStringList toQtNameFilters(const QString& filter);

// CR LF, CR and LF all become "\n".
QString toQtLineBreaks(const QString& text);

// Name of the file-type files written by the registration (without folder).
inline constexpr const char* kMimePackageFile = "corvandel-play.xml";
inline constexpr const char* kDesktopFile = "corvandel-play.desktop";

// Removes, by the rule that removes the temporaries of killed saves (removeStaleTemporaries),
// the temporaries that a killed write of `fileName` in `folder` through Qt's QSaveFile left:
// the file's name, a dot and six letters or digits ("corvandel-play.xml.a1B2c3"). Nothing of
// another name is looked at.
void removeStaleSaveFileTemporaries(const QString& folder, const QString& fileName);

// MIME type registered for an extension given without dot ("QXL" -> application/x-corvandel-qxl).
QString mimeTypeForExtension(const QString& extension);

// The title a message box's window is given: the program's title when none is given, and an
// empty title as a blank, for the window system shows the program's name in place of an
// empty one.
QString messageBoxWindowTitle(const std::optional<QString>& title, const QString& programTitle);

// The least width in pixels of a message box whose whole title shows in its title bar: the
// title in the bold title-bar font, with a quarter more for a window manager's wider font,
// and room for the bar's icon and its three buttons.
int messageBoxTitleWidth(const QString& title, const QFont& titleFont);

// The widths, in pixels of `font`, that the Open and Save dialogs' detail columns need to
// show a long file name, a size, a type and a date with its time uncut.
struct FileDialogColumns {
    int name = 0, size = 0, type = 0, date = 0;
};
FileDialogColumns fileDialogColumns(const QFont& font);

} // namespace rt
