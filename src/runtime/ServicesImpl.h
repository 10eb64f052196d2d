#pragma once
// Helpers of the real services, shared with their tests.
#include <QString>
#include <QStringList>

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

} // namespace rt
