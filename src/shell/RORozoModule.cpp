#include "shell/RORozoModule.h"

RORozoModule_t RORozoModule;

void ResetRORozoModule() { RORozoModule = RORozoModule_t{}; }

static int leadingFilled(const RORozoModule_t::Fixed<QString, 16>& entries)
{
    int count = 0;
    while (count < 16 && !entries[count].isEmpty())
        ++count;
    return count;
}

int PicSoundItemCount()
{
    return qMin(leadingFilled(RORozoModule.PSPicturePaths), leadingFilled(RORozoModule.PSSoundPaths));
}
