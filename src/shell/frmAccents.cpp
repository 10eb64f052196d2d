#include "shell/frmAccents.h"

#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <iterator>

using namespace rt;

namespace {
// Index -> code of the letter in the 8-bit code page; index 43 has a code but no letter.
constexpr int kCodes[46] = {192, 194, 193, 196, 199, 200, 201, 202, 203, 205, 206, 207, 209, 211, 212,
                            213, 214, 217, 218, 219, 220, 223, 224, 226, 225, 228, 231, 232, 233, 234,
                            235, 237, 238, 239, 241, 243, 244, 245, 246, 249, 250, 251, 252, 252, 191, 161};
// After them the Welsh Ŵ Ŷ ŵ ŷ, which the code page lacks: their code labels are empty and a
// click copies the letter itself.
constexpr char16_t kWelsh[] = {u'\u0174', u'\u0176', u'\u0175', u'\u0177'};
constexpr int kLetters = 46 + int(std::size(kWelsh));
constexpr int kColumns = 8;
constexpr double kCell = 540;
constexpr double kLeft = 240, kTop = 1080;
} // namespace

frmAccents::frmAccents() : Form(FormName)
{
    setCaption("Accents+");
    setClientSize(kLeft * 2 + kColumns * kCell, 4500);
    setBackColor(RGB(255, 255, 255));

    Label3.Move(kLeft, 120, kColumns * kCell, 285);
    Label3.setCaption("Click on a letter to add it to the clipboard.");
    Label4.Move(kLeft, 420, kColumns * kCell, 285);
    Label4.setCaption("Use \"Ctrl V\" to paste the letter into the exercise.");
    for (Label* l : {&Label3, &Label4}) {
        l->setBackStyle(0);
        l->setFont(font("Arial", 9.75));
        l->setAlignment(vbCenter);
    }
    Line1.add(0, 2);
    Line1(0).setPoints(kLeft, 840, kLeft + kColumns * kCell, 840);

    int slot = 0;
    for (int i = 0; i < kLetters; ++i) {
        const bool welsh = i >= 46;
        Label2.add(i).setCaption(welsh ? QString() : QStringLiteral("Alt 0%1").arg(kCodes[i]));
        Label2(i).setVisible(false);
        if (i == 43)
            continue;
        Label& l = Label1.add(i);
        const int row = slot / kColumns, col = slot % kColumns;
        ++slot;
        l.Move(kLeft + col * kCell + 30, kTop + row * kCell + 30, kCell - 60, kCell - 60);
        l.setCaption(welsh ? QString(QChar(kWelsh[i - 46])) : fromCp1252(QByteArray(1, char(kCodes[i]))));
        l.setFont(font("Arial", 14.25, true));
        l.setAlignment(vbCenter);
        l.setBorderStyle(1);
        l.setBackColor(RGB(235, 242, 255));
        l.setMousePointer(vbUpArrow);
        l.setToolTipText(Label2(i).Caption());
        l.Click = [this](int index) { Label1_Click(index); };
    }
    const double bottom = kTop + ((slot + kColumns - 1) / kColumns) * kCell;
    Line1(1).setPoints(kLeft, bottom + 60, kLeft + kColumns * kCell, bottom + 60);
    Line1(2).setVisible(false);
    Line2.setVisible(false);
    setClientSize(kLeft * 2 + kColumns * kCell, bottom + 300);
}

void frmAccents::Form_Load()
{
    // The pupils' program speaks the exercise's language; the editors stay English.
    if (App::program() == App::Program::Play) {
        textfit::fitInBox(Label3, LangString(223));
        textfit::fitInBox(Label4, LangString(224));
    }
    for (auto& l : Label2)
        l.setVisible(false);
}

void frmAccents::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode != vbKeyEscape)
        return;
    KeyCode = 0;
    Unload();
}

void frmAccents::Label1_Click(int index)
{
    System().clearClipboard();
    // A letter the code page lacks has no code: its own caption is the letter.
    const QString code = Label2(index).Caption();
    System().setClipboardText(code.isEmpty() ? Label1(index).Caption()
                                             : fromCp1252(QByteArray(1, char(int(val(code.right(4)))))));
}

RT_REGISTER_FORM(frmAccents)
