/*
 * Answers which words the standard buttons of a box opened now should carry, by asking the form it
 * opens over. Each form may store a function that makes its words (setButtonWords), and forms are
 * listed in the order they were last shown (noteShown). frontForm takes the active window's form
 * if it is loaded and visible, else the last shown form that still is; buttonWords calls that
 * form's function, and messageBoxButtons pairs those captions with results. Entries are keyed by a
 * form's address and leave both lists only through forgetButtonWords.
 */
#include "runtime/ButtonWords.h"

#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QApplication>

#include <algorithm>
#include <map>

namespace rt {

namespace {

// Forms are made, shown and dropped on the screen's thread only. Both lists outlive every form,
// which may go as the program ends.
std::map<const Form*, std::function<ButtonWords()>>& wordsOf()
{
    static auto* words = new std::map<const Form*, std::function<ButtonWords()>>;
    return *words;
}

// The forms shown, the one shown last at the end.
std::vector<const Form*>& shownOrder()
{
    static auto* order = new std::vector<const Form*>;
    return *order;
}

} // namespace

const Form* frontForm()
{
    if (auto* active = dynamic_cast<FormWindow*>(QApplication::activeWindow()))
        if (const Form* f = active->form(); f && f->loaded() && f->Visible())
            return f;
    const std::vector<const Form*>& order = shownOrder();
    // Searches from the end, so with order A, B, C and C hidden or unloaded, B is the front form.
    const auto last = std::find_if(order.rbegin(), order.rend(), [](const Form* f) { return f->loaded() && f->Visible(); });
    return last == order.rend() ? nullptr : *last;
}

void setButtonWords(const Form& form, std::function<ButtonWords()> words) { wordsOf()[&form] = std::move(words); }

ButtonWords buttonWords()
{
    const Form* front = frontForm();
    const auto it = front ? wordsOf().find(front) : wordsOf().end();
    // A form with no entry, an empty function, or no shown form at all gives the default English
    // words.
    return it != wordsOf().end() && it->second ? it->second() : ButtonWords{};
}

std::vector<MsgBoxButton> messageBoxButtons(int style)
{
    const ButtonWords w = buttonWords();
    // Only the low three bits of the style choose the set; any value they give outside the five
    // cases shows a lone OK.
    switch (style & 0x7) {
    case vbOKCancel: return {{vbOK, w.ok}, {vbCancel, w.cancel}};
    case vbAbortRetryIgnore: return {{vbAbort, w.abort}, {vbRetry, w.retry}, {vbIgnore, w.ignore}};
    case vbYesNoCancel: return {{vbYes, w.yes}, {vbNo, w.no}, {vbCancel, w.cancel}};
    case vbYesNo: return {{vbYes, w.yes}, {vbNo, w.no}};
    case vbRetryCancel: return {{vbRetry, w.retry}, {vbCancel, w.cancel}};
    default: return {{vbOK, w.ok}};
    }
}

void noteShown(const Form& form)
{
    std::vector<const Form*>& order = shownOrder();
    // Erasing first keeps each form in the list once: showing A, B, then A again leaves B, A.
    std::erase(order, &form);
    order.push_back(&form);
}

void forgetButtonWords(const Form& form)
{
    wordsOf().erase(&form);
    std::erase(shownOrder(), &form);
}

} // namespace rt
