#pragma once
// What the five worksheet windows share: choosing a kind and the copies, Return, and the print
// run with its printer steps (set-up, header, new page, end, withdrawal, abort).
#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "runtime/Printer.h"

#include <QRectF>

#include <functional>
#include <vector>

class WorksheetForm : public rt::Form {
public:
    // Where a print stops on purpose: Abort goes through the abort step ("Print Aborted."),
    // Drop cancels the begun document without a further message.
    struct Abort {};
    struct Drop {};

    int CopyCount = 1;

    // The steps every kind's print uses.
    void SetUpWorksheetPrinter();
    void PrintWorksheetHeader();
    void StartNewWorksheetPage();
    void EndWorksheetPrint();
    // The document is cancelled and "Print Aborted." says why: for a failure of the print, as
    // printFailure words it.
    void AbortWorksheetPrint(const rt::RuntimeError* failure = nullptr);

    void Command1_Click();   // Print
    void Command2_Click();   // <
    void Command3_Click();   // >
    void Command4_Click();   // Return

    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command4{this, "Command4"};
    rt::Label Label3{this, "Label3"};                   // the copies
    rt::ControlArray<rt::Line> Line1{this, "Line1"};    // the boxes round the choices

    // The window's buttons, copies box, box lines and return targets.
    struct Places {
        const char* caption;
        const char* editor;       // shown after a teacher's print or Return
        const char* frontPage;    // otherwise (the quiz for Multi-Choice)
        QRectF less, copies, more, print, back;
        QList<QRectF> lines;   // x1, y1, x2, y2 as left, top, right, bottom
    };

protected:
    WorksheetForm(const char* name, const Places& places);

    // The kind chosen for Print, -1 when none.
    virtual int chosenKind() const = 0;
    // The name the confirmation gives the kind.
    virtual QString kindName(int kind) const = 0;
    // Questions before the confirmation; false ends the run.
    virtual bool beforeConfirm(int kind) { return true; }
    // Checks and draws before the printer is touched; false ends the run (the kind said why).
    virtual bool prepare(int kind) { return true; }
    // The kind's pages between the set-up and the end of the document.
    virtual void printKind(int kind) = 0;
    // Working data reset after the end of the document.
    virtual void afterPrint() {}

    rt::PrinterCanvas& P() { return rt::Printer(); }
    // The page-break test of every sheet: when `room` twips from `top` down would pass `foot`
    // (the foot of the printable page unless a kind keeps a limit of its own), the page ends
    // and the next begins with StartNewWorksheetPage; true when it did, for the kind to print
    // its continuation.
    bool newPageBefore(double top, double room, double foot = -1);
    // Before a line of text in the current font: a line that would pass the foot of the page
    // goes onto the next, under the header and an empty line, in the font it had.
    void lineOnPage();
    // The header title line.
    virtual QString titleLine() const;
    // What the printed document is called (a PDF file's name where there is no printer):
    // the exercise and the sheet, "unit1 - Jumbled Words".
    QString documentName(int kind) const;

    void Form_Unload(int& Cancel) override;
    void showCopies();

    // Where the header puts its title line; below 0, on the line after the spacing line.
    double titleTop_ = -1;

private:
    const Places& places_;
};

// Writing on the printer as the kinds do it.
namespace paper {
// A spacing line: one line down, at the left edge.
void spacingLine(rt::PrinterCanvas& p);
// An empty text with a line end.
void emptyLine(rt::PrinterCanvas& p);
// Text at (x, current y) with or without a line end.
void at(rt::PrinterCanvas& p, double x, const QString& text, bool newline);
// The page width in whole twips.
int pageWidth(rt::PrinterCanvas& p);
// A number as an item is numbered on the sheets: "3.  ".
QString numbered(int n);
} // namespace paper

// The four windows with a choice of kinds: an option button, a description, a sample picture
// and its orange frame per kind.
class KindChoiceForm : public WorksheetForm {
public:
    struct Kind {
        const char* caption;
        const char* description;
        double optionTop, optionWidth;
        double descriptionTop;
        QRectF picture;
        const char* sample;   // resource of the sample picture
    };
    struct Table {
        Places places;
        std::vector<Kind> kinds;
        double optionHeight;
        double descriptionLeft, descriptionRight;
        QRectF copiesLabel;
        // Kinds the exercise cannot support, disabled at every load.
        bool (*unavailable)(int kind) = nullptr;
    };

    int WorksheetKind = -1;

    rt::ControlArray<rt::OptionButton> Option1{this, "Option1"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};   // highlight frames, behind the pictures
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::Label Label2{this, "Label2"};

    void Form_Load() override;
    void Option1_Click(int index);
    void Image1_Click(int index);

    void WithdrawWorksheetKind(int kind);

protected:
    KindChoiceForm(const char* name, const Table& table);
    int chosenKind() const override { return WorksheetKind; }
    QString kindName(int kind) const override;

private:
    void spaceRows();
    const Table& table_;
};
