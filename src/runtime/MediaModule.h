#pragma once
// The module that plays the media clips (src/media) is loaded with the first clip made by the
// real media service (makeRealMedia), from the program's own folder or, installed, from its
// module folder (runtime/Installed.h). A test or benchmark, which lies elsewhere in the build
// folder, names the module's folder before that.
#include <QString>

namespace rt {

void setMediaModuleFolder(const QString& folder);

} // namespace rt
