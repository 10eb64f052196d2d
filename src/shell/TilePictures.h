#pragma once
// The pictures of a front page's tiles, decoded side by side on the machine's cores.
#include <QPixmap>
#include <QStringList>

#include <vector>

namespace tilepictures {

// The pictures at the given resource paths, in their order; a path that does not decode
// gives an empty picture. The decoding is shared out over up to four threads, so a page of
// fifteen tiles shows sooner on a machine with more than one core.
std::vector<QPixmap> load(const QStringList& paths);

} // namespace tilepictures
