#pragma once
// Helpers of the real services, shared with their tests.
#include <QString>
#include <QStringList>

class QFileDialog;
class QFont;

namespace rt {

// "Desc|*.A;*.B|Desc2|*.C" -> {"Desc (*.A *.B)", "Desc2 (*.C)"}.
QStringList toQtNameFilters(const QString& filter);

// CR LF, CR and LF all become "\n".
QString toQtLineBreaks(const QString& text);

// Name of the file-type files written by the registration (without folder).
inline constexpr const char* kMimePackageFile = "corvandel-play.xml";
inline constexpr const char* kDesktopFile = "corvandel-play.desktop";

// MIME type registered for an extension given without dot ("QXL" -> application/x-corvandel-qxl).
QString mimeTypeForExtension(const QString& extension);

// The widths, in pixels of `font`, that the Open and Save dialogs' detail columns need to
// show a long file name, a size, a type and a date with its time uncut.
struct FileDialogColumns {
    int name = 0, size = 0, type = 0, date = 0;
};
FileDialogColumns fileDialogColumns(const QFont& font);
// Opens the dialog in its detail view at a size that shows those columns whole (within the
// screen), the columns at those widths.
void layOutFileDialog(QFileDialog& dlg);

} // namespace rt
