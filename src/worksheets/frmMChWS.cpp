#include "worksheets/frmMChWS.h"

#include "formats/ExerciseTypes.h"
#include "formats/MultiChoiceFile.h"
#include "runtime/Services.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "worksheets/MatchSheets.h"
#include "worksheets/SheetText.h"

#include <algorithm>

using namespace rt;

namespace {

const WorksheetForm::Places& windowPlaces()
{
    static const WorksheetForm::Places p{
        "Multi-Choice Worksheet", editorOf(ExerciseType::MultiChoice), windowOf(ExerciseType::MultiChoice),
        QRectF(960, 4080, 495, 375), QRectF(1560, 4080, 495, 375), QRectF(2160, 4080, 495, 375),
        QRectF(960, 4800, 1695, 615), QRectF(9240, 7440, 1575, 495),
        {QRectF(QPointF(480, 360), QPointF(5040, 360)), QRectF(QPointF(5040, 360), QPointF(5040, 2520)),
         QRectF(QPointF(480, 2520), QPointF(5040, 2520)), QRectF(QPointF(480, 360), QPointF(480, 2520)),
         QRectF(QPointF(480, 2880), QPointF(3240, 2880)), QRectF(QPointF(3240, 2880), QPointF(3240, 5640)),
         QRectF(QPointF(480, 5640), QPointF(3240, 5640)), QRectF(QPointF(480, 2880), QPointF(480, 5640))}};
    return p;
}

// A question of up to this many lines keeps the sheet's block beside its number.
constexpr int kQuestionLines = 10;
// Where a page's printing ends.
constexpr double kFoot = 15000;

} // namespace

frmMChWS::frmMChWS() : WorksheetForm(FormName, windowPlaces())
{
    Label& d = Label1.add(0);
    d.Move(720, 720, 4095, 1695);
    d.setCaption("There is only one type of worksheet available in Multi-Choice. This may spread onto several "
                 "pages, depending on the number of questions in your quiz.");
    d.setFont(font("Arial", 9));
    d.setBackColor(0xE0E0E0);
    d.setWordWrap(true);

    Label5.Move(5760, 360, 5055, 6855);
    Label5.setBackColor(0x0080FF);
    Label5.ZOrder(1);   // behind the sample
    Image1.Move(5880, 480, 4725, 6570);
    Image1.setStretch(true);
    Image1.setPicture(Picture(QStringLiteral(":/worksheets/mch.png")));

    Label4.Move(960, 3120, 1695, 615);
    Label4.setCaption("Number of Copies");
    Label4.setFont(font("Arial", 12, true));
    Label4.setBackColor(0xE0E0E0);
    Label4.setAlignment(2);

    Image2.setVisible(false);
    Image2.setStretch(true);
    Label2.add(0, 9);
    for (auto& l : Label2)
        l.setVisible(false);

    Command2.setTabIndex(0);
    Command3.setTabIndex(1);
    Command1.setTabIndex(2);
    Command4.setTabIndex(3);
}

void frmMChWS::Form_Load()
{
    CopyCount = 1;
    showCopies();
}

// Cancel leaves everything as it was; from here the answers are ordered afresh and every empty
// feedback takes its default, whether or not the print then succeeds.
bool frmMChWS::prepare(int)
{
    auto& m = RORozoModule;
    const int questions = std::clamp(m.QuestionCount, 0, MultiChoiceFile::kMaxQuestions);
    Randomize();
    order_.clear();
    for (int q = 0; q < questions; ++q)
        order_.push_back(places::drawPlaces(std::clamp(m.AnswerCounts[q], 0, 10), 0));
    for (int q = 0; q < questions; ++q)
        for (int a = 0; a < std::clamp(m.AnswerCounts[q], 0, 10); ++a)
            if (m.AnswerFeedback[q][a].isEmpty())
                m.AnswerFeedback[q][a] = LangString(m.AnswerCorrect[q][a] == QStringLiteral("True") ? 187 : 188);
    return true;
}

void frmMChWS::printKind(int)
{
    PrinterCanvas& p = P();
    const auto& m = RORozoModule;
    auto opening = [&p] {
        paper::spacingLine(p);
        p.setCurrentX(1000);
        p.setFontItalic(true);
        p.Print("For each question select the correct answer from the alternatives.", true);
        p.setFontItalic(false);
        paper::emptyLine(p);
        p.setFontSize(11);
    };
    opening();
    static const char* const letters[] = {"a) ", "b) ", "c) ", "d) ", "e) ", "f) ", "g) ", "h) ", "i) ", "j) "};
    for (int q = 0; q < int(order_.size()); ++q) {
        const int n = q + 1;
        const QString question = m.QuestionTexts[q];
        const bool picture = !m.QuestionPictureNames[n].isEmpty();
        const int width = picture ? 68 : 80;
        int answerLength = 0;
        for (int r : order_[q])
            answerLength += int(m.AnswerTexts[q][r].size());
        // The question's lines for the room beside its number (and picture).
        const double indent = picture ? 3000 : 1400;
        const double room = paper::pageWidth(p) - indent;
        const auto measure = [&p](const QString& s) { return p.TextWidth(s); };
        QStringList lines = sheettext::wrap(question, width).lines;
        // A line the count of characters lets through but the printable page does not is broken
        // by its width instead.
        if (std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return measure(l) > room; }))
            lines = sheettext::fitLines(question, room, measure);
        // A question of more lines than the sheet's block (a reading passage) goes on over as
        // many lines and pages as it needs; it starts where four of them fit.
        const bool longQuestion = lines.size() > kQuestionLines;
        double height = 250.0 * (int(question.size()) / width + answerLength / width + 4);
        if (longQuestion)
            height = 250.0 * 4;
        if (picture)
            height = std::max(height, 1600.0);
        if (newPageBefore(p.CurrentY(), height, kFoot))
            opening();
        paper::spacingLine(p);
        paper::at(p, 800, paper::numbered(n), false);
        if (picture) {
            Image2.setPicture(matchsheets::sheetPicture(m.QuestionPicturePaths[n], printPixels(1500, 1500)));
            p.PaintPicture(Image2.Picture(), p.CurrentX(), p.CurrentY(), 1500, 1500);
        }
        p.setCurrentX(indent);
        const double top = p.CurrentY();
        bool pageTurned = false;
        for (const QString& line : lines) {
            if (longQuestion && newPageBefore(p.CurrentY(), p.TextHeight(line), kFoot)) {
                opening();
                pageTurned = true;
            }
            p.setCurrentX(indent);
            p.Print(line, true);
        }
        paper::emptyLine(p);
        // The answers of a long question start where two of their lines fit.
        if (longQuestion && newPageBefore(p.CurrentY(), 250.0 * 2, kFoot)) {
            opening();
            pageTurned = true;
        }
        p.setCurrentX(indent);
        for (int k = 0; k < int(order_[q].size()); ++k) {
            const QString entry = QStringLiteral("      ") + QLatin1String(letters[k]) + m.AnswerTexts[q][order_[q][k]];
            if (p.CurrentX() + p.TextWidth(entry) >= 10000) {
                paper::emptyLine(p);
                p.setCurrentX(indent);
            }
            // An answer wider than the whole line goes on under itself, after its letter.
            const double hanging = indent + p.TextWidth(QStringLiteral("      ") + QLatin1String(letters[k]));
            const QStringList parts = sheettext::fitLines(entry, room - (hanging - indent), measure);
            for (int l = 0; l + 1 < parts.size(); ++l) {
                p.Print(parts[l], true);
                p.setCurrentX(hanging);
            }
            p.Print(parts.back(), false);
        }
        if (picture && !pageTurned && p.CurrentY() < top + 1400)
            p.setCurrentY(top + 1400);
    }
}

void frmMChWS::afterPrint() { RORozoModule.TestMode = 0; }

RT_REGISTER_FORM(frmMChWS)
