// Screens reach one another by name (Forms::get("frmX"), a launch table's target, a return
// target): every form name written in the sources of both programs is a registered form, so
// that a misspelt name fails here and not when a pupil gets there.
#include "runtime/Form.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

#include <gtest/gtest.h>

namespace {

// Every string literal of src/ and apps/ that names a form ("frm..."), with the first file
// that writes it.
std::map<QString, QString> formNamesInSources()
{
    std::map<QString, QString> names;
    const QRegularExpression literal(QStringLiteral("\"(frm[A-Za-z0-9_]+)\""));
    for (const char* folder : {"/src", "/apps"}) {
        QDirIterator it(QStringLiteral(CORVANDEL_SOURCE_DIR) + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();)
                names.emplace(m.next().captured(1), path.mid(int(qstrlen(CORVANDEL_SOURCE_DIR)) + 1));
        }
    }
    return names;
}

TEST(FormNamesTest, EveryFormNameTheSourcesUseIsARegisteredForm)
{
    const std::map<QString, QString> used = formNamesInSources();
    ASSERT_GT(used.size(), 50u);   // the scan found the sources
    for (const auto& [name, file] : used)
        EXPECT_TRUE(rt::Forms::exists(name)) << name.toStdString() << " (" << file.toStdString() << ") is no form";
}

} // namespace
