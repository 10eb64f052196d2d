#pragma once
// A folder of the file module read name by name, for the module's own sweeps over a folder.
#include <QByteArray>

#include <dirent.h>

namespace rt {

// Opens the folder `name` of the open folder `dirFd` (the folder itself by default) to be read
// with readdir, adding `flags` to the open's own (O_NOFOLLOW takes the folder itself, never a
// link to one); none when it cannot be opened. The caller closes it with closedir.
DIR* openFolderStream(int dirFd, const char* name = ".", int flags = 0);

} // namespace rt
