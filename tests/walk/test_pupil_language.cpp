// Every pupil screen the player shows for an exercise in Welsh, French or Italian speaks that
// language: no caption, text or tooltip on screen is an English text of the string table that
// the language has a text of its own for.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QHash>

namespace {

using PupilLanguage = tk::ScreenTest;

// The English texts that the language at `offset` says otherwise, by their trimmed text.
QHash<QString, int> englishTexts(int offset)
{
    QHash<QString, int> texts;
    for (int base = 101; base <= 297; ++base) {
        const QString english = LoadResString(base).trimmed();
        if (!english.isEmpty() && english != QLatin1String("---") && LangString(base, offset).trimmed() != english)
            texts.insert(english, base);
    }
    // Words of the universal exercise's items, not of the program.
    texts.remove(QStringLiteral("green"));
    texts.remove(QStringLiteral("red"));
    return texts;
}

// The screens that stay English whatever the exercise's language: the editors, the start
// pages, the teachers' access screens, the how-to pages and the worksheet windows.
bool staysEnglish(const QString& form)
{
    static const QStringList names = {"frmCVCreateStart", "frmRORozoStart", "frmPassEnter", "frmPassChange"};
    return names.contains(form) || form.endsWith(QLatin1String("In")) || form.endsWith(QLatin1String("Input")) ||
           form.startsWith(QLatin1String("frmHelp")) || form.endsWith(QLatin1String("WS"));
}

void collect(rt::Container& in, const QString& form, const QHash<QString, int>& english, QStringList& found)
{
    for (rt::Control* c : in.children()) {
        if (!rt::Seam::shown(*c))
            continue;
        QStringList texts{c->ToolTipText()};
        if (auto* l = dynamic_cast<rt::Label*>(c))
            texts << l->Caption();
        else if (auto* b = dynamic_cast<rt::CaptionedControl*>(c))
            texts << b->Caption();
        else if (auto* t = dynamic_cast<rt::TextBox*>(c))
            texts << t->Text();
        for (QString text : texts) {
            text = text.trimmed();
            if (text.startsWith(QLatin1String("<<<")))
                text = text.mid(3).trimmed();
            // A tile that is not available shows the name drawn in its picture.
            if (english.contains(text) && c->Name() != QLatin1String("Label101"))
                found << QStringLiteral("%1 %2: \"%3\" (%4)").arg(form, c->Name(), text).arg(english.value(text));
        }
        if (auto* inner = dynamic_cast<rt::Container*>(c))
            collect(*inner, form, english, found);
    }
}

TEST_F(PupilLanguage, NoScreenOfAWelshFrenchOrItalianExerciseShowsAnEnglishTextOfTheTable)
{
    for (int offset : {300, 600, 900}) {
        SCOPED_TRACE(offset);
        const QHash<QString, int> english = englishTexts(offset);
        tk::reset();
        tk::everyExerciseKind();
        RORozoModule.LanguageOffset = offset;
        const RORozoModule_t exercise = RORozoModule;
        rt::App::modalHandler() = [](rt::Form&) {};
        QStringList found;
        for (const QString& name : rt::Forms::names()) {
            rt::Forms::reset();
            rt::Forms::flushGraveyard();
            rt::App::resetEnded();
            rt::App::setProgram(rt::App::Program::Play);
            RORozoModule = exercise;
            tk::msgBox().answers.clear();
            tk::msgBox().failures.clear();
            try {
                rt::Forms::get(name).Show();
            } catch (const rt::RuntimeError&) {
            }
            for (rt::Form* f : rt::Forms::loadedForms())
                if (f->Visible() && !staysEnglish(f->Name()))
                    collect(*f, f->Name(), english, found);
        }
        tk::reset();
        found.removeDuplicates();
        EXPECT_TRUE(found.isEmpty()) << found.size() << " English text(s):\n" << found.join(u'\n').toStdString();
    }
}

} // namespace
