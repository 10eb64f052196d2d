#pragma once
// The pictures of a front page's tiles, from their unpacked copies linked into the program.
#include <QPixmap>
#include <QStringList>

#include <vector>

namespace tilepictures {

// The pictures at the given resource paths, in their order; a path that does not decode
// gives an empty picture. Tiles are read from the copies packed at build time; a picture
// without one is decoded, shared out over up to four threads.
std::vector<QPixmap> load(const QStringList& paths);

} // namespace tilepictures
