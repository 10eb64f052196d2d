#pragma once
// A how-to page: one page of text explaining how to make one type of exercise, with Print
// and Close. Each page supplies its caption, printed title and text.
#include "runtime/Form.h"

#include <QStringList>

class HowToPage : public rt::Form {
public:
    HowToPage(const char* name, const QString& caption, const QString& printedTitle, const QString& text);
    rt::TextBox Text1{this, "Text1"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    const QString& PrintedTitle() const { return printedTitle_; }
    void Command1_Click();
    void Command2_Click();

private:
    QString printedTitle_;
};

// Paragraphs as the page shows them: lines of at most 65 characters ending CR LF, an
// empty line between paragraphs.
QString HowToText(const QStringList& paragraphs);
