/*
 * Builds how-to pages and their text. HowToText wraps paragraphs into CR LF lines for the locked,
 * scrolling Text1. Command1 prints the page's underlined title and then those lines, and Command2
 * unloads the form.
 */
#include "shell/HowToPage.h"

#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"

using namespace rt;

namespace {
constexpr double kIndent = 1000;
constexpr int kLineLength = 65;
}

QString HowToText(const QStringList& paragraphs)
{
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        // Every paragraph after the first is set off from the one before by an empty line.
        if (!lines.isEmpty())
            lines << QString();
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // A word starts a new line when adding it and its space would pass 65 characters. A
            // longer word still goes whole onto a line of its own, because an empty line always
            // takes the next word.
            if (!line.isEmpty() && line.size() + 1 + word.size() > kLineLength) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // A paragraph with no words still adds one empty line.
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

HowToPage::HowToPage(const char* name, const QString& caption, const QString& printedTitle, const QString& text)
    : Form(name), printedTitle_(printedTitle)
{
    setCaption(caption);
    setClientSize(9630, 6525);

    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    Text1.setLocked(true);
    Text1.Move(240, 240, 9150, 5325);
    Text1.setFont(font("Arial", 12));
    Text1.setText(text);

    Command1.Move(6495, 5820, 1335, 495);
    Command1.setCaption("Print");
    Command1.setFont(font("Arial", 9.75));
    Command1.Click = [this] { Command1_Click(); };
    Command2.Move(8055, 5820, 1335, 495);
    Command2.setCaption("Close");
    Command2.setFont(font("Arial", 9.75));
    Command2.Click = [this] { Command2_Click(); };
}

void HowToPage::Command1_Click()
{
    PrinterCanvas& printer = Printer();
    try {
        printer.setFont(font("Arial", 12));
        printer.setOrientation(vbPRORPortrait);
        // The printout has two empty lines, the underlined title indented 1000 twips, one empty
        // line, then the text.
        printer.Print(QString());
        printer.Print(QString());
        printer.setFontUnderline(true);
        printer.setCurrentX(kIndent);
        printer.Print(printedTitle_);
        printer.setFontUnderline(false);
        printer.Print(QString());
        // Every line of the text starts 1000 twips from the left edge.
        const QStringList lines = Text1.Text().split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            printer.setCurrentX(kIndent);
            printer.Print(line);
        }
        printer.EndDoc();
    } catch (const RuntimeError& e) {
        // A failure of KillDoc itself is ignored, so the message box still shows.
        ignoreFailure([&] { printer.KillDoc(); });
        MsgBox(printFailure(e, "Exercise could not be printed.", "There may be an error with the printer."), vbOKOnly,
               "Print Aborted.");
    }
}

void HowToPage::Command2_Click() { Unload(); }
