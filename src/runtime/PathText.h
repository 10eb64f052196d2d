#pragma once
// Paths as text: their names, folders and the form they are shown in, worked out from the
// text alone. Nothing here touches a file or asks the system about one; the file module
// (runtime/FileAccess.h) does that.
#include <QByteArray>
#include <QString>

namespace rt::pathtext {

// The last name of `path` ("b.QXL" of "/a/b.QXL"; empty for a path ending in '/').
QString fileName(const QString& path);
// The folder `path` lies in, without a trailing '/' ("/a" of "/a/b.QXL", "." of "b.QXL",
// "/" of "/b").
QString folder(const QString& path);
// The last name without its last extension ("b" of "/a/b.QXL", "b.c" of "b.c.d").
QString completeBaseName(const QString& path);
// The last extension, without its dot ("QXL" of "/a/b.QXL"; empty when there is none).
QString suffix(const QString& path);
// `path` with "." and ".." taken away by its text and repeated '/' folded ("/a/./b/../c" ->
// "/a/c"); a trailing '/' goes.
QString clean(const QString& path);
// Whether `path` starts at the root.
bool isAbsolute(const QString& path);
// `path` made absolute against the working folder's path as the system gave it at start,
// and cleaned; no link is followed.
QString absolute(const QString& path);
// `path` as a message shows it.
QString shown(const QString& path);
// The bytes the system takes for `path`, and back.
QByteArray encode(const QString& path);
QString decode(const QByteArray& bytes);
// The user's home folder as the environment names it.
QString home();

} // namespace rt::pathtext
