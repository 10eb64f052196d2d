/*
 * Shows one warning naming the files an action did not reach, then each unreachable folder's
 * description once; with no names nothing is shown.
 */
#include "runtime/FileWaits.h"

#include "runtime/Services.h"

namespace rt {

void reportNotReached(QStringList names, const QString& one, const QString& many,
                      const std::vector<FileAction::Unreached>& unreached, const QString& title)
{
    names.removeDuplicates();
    if (names.isEmpty())
        return;
    // One name takes the one-name wording after it; several follow the other wording, one per
    // line.
    QString prompt = names.size() == 1 ? names.first() + one : many + QStringLiteral("\r\r") + names.join(u'\r');
    QStringList folders;
    for (const FileAction::Unreached& u : unreached) {
        const QString said = NotReached(withTrailingSeparator(u.folder), u.why).description();
        if (!folders.contains(said))
            folders << said;
    }
    if (!folders.isEmpty())
        prompt += QStringLiteral("\r\r") + folders.join(u'\r');
    MsgBox(prompt, vbOKOnly + vbExclamation, title);
}

} // namespace rt
