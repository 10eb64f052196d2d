#include "testkit/StandIn.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tk {

namespace {

// The screens put aside under each name, innermost last. A scope that ends out of order
// hands what it put aside to the scope above it, so the last one to end restores the
// screen that was there first.
std::map<QString, std::vector<rt::Forms::Factory*>>& swaps()
{
    static std::map<QString, std::vector<rt::Forms::Factory*>> s;
    return s;
}

// The replaced factory is moved into the caller's slot, and the slot is pushed as the innermost
// entry for the name.
void swapIn(const QString& name, rt::Forms::Factory factory, rt::Forms::Factory* previous)
{
    *previous = rt::Forms::replace(name, std::move(factory));
    swaps()[name].push_back(previous);
}

void swapOut(const QString& name, rt::Forms::Factory* previous)
{
    auto& stack = swaps()[name];
    auto it = std::find(stack.begin(), stack.end(), previous);
    // A slot that was never pushed has nothing to restore.
    if (it == stack.end())
        return;
    // The innermost scope puts its saved factory straight back into Forms. An inner one hands it
    // to the scope pushed just after it, whose slot held this scope's factory. Example: A, then B
    // installed, so the stack is [&A, &B]; A ends first and B's slot receives the original; when B
    // ends it restores the original.
    if (it + 1 == stack.end())
        rt::Forms::replace(name, std::move(*previous));
    else
        **(it + 1) = std::move(*previous);
    stack.erase(it);
    // Names with no scope left are dropped from the map.
    if (stack.empty())
        swaps().erase(name);
}

std::vector<std::unique_ptr<StandIn>>& testStandIns()
{
    static std::vector<std::unique_ptr<StandIn>> s;
    return s;
}

} // namespace

// ---- StandInForm ----------------------------------------------------------------------------

StandInForm::StandInForm(const char* name) : Form(name) {}

void StandInForm::Form_Load()
{
    if (record_)
        ++record_->loads;
    // A local share keeps the options alive for the rest of the load, whatever onLoad does.
    const std::shared_ptr<StandInOptions> options = options_;
    if (!options)
        return;
    if (options->onLoad)
        options->onLoad(*this);
    // The form unloads itself inside its own load and returns before it can show.
    if (options->failsLoad) {
        Unload();
        return;
    }
    if (options->showsItself)
        Show();
}

void StandInForm::Form_Activate()
{
    if (record_)
        ++record_->activations;
}

void StandInForm::Form_Unload(int&)
{
    if (record_)
        ++record_->unloads;
}

// ---- StandIn --------------------------------------------------------------------------------

StandIn::StandIn(const QString& name, StandInOptions options)
    : StandIn(name, std::move(options), [](const char* n) { return std::make_unique<StandInForm>(n); })
{
}

StandIn::StandIn(const QString& name, StandInOptions options, Make make)
    : name_(name), latin1_(name.toLatin1()), options_(std::make_shared<StandInOptions>(std::move(options)))
{
    install(std::move(make));
}

void StandIn::install(Make make)
{
    // Everything is captured by value: the Latin-1 name bytes stay valid for each make() call, and
    // each instance gets the same record and options.
    rt::Forms::Factory factory = [make = std::move(make), name = latin1_, record = record_,
                                  options = options_]() -> std::unique_ptr<rt::Form> {
        std::unique_ptr<StandInForm> f = make(name.constData());
        f->record_ = record;
        f->options_ = options;
        return f;
    };
    swapIn(name_, std::move(factory), &previous_);
}

// Uses the same slot address that install pushed, which is how swapOut finds this scope in the
// stack.
StandIn::~StandIn() { swapOut(name_, &previous_); }

namespace {
rt::Form* loadedInstance(const QString& name)
{
    // Only forms already loaded are searched, so asking never creates an instance.
    for (rt::Form* f : rt::Forms::loadedForms())
        if (f->Name() == name)
            return f;
    return nullptr;
}
} // namespace

bool StandIn::loaded() const { return loadedInstance(name_) != nullptr; }

bool StandIn::shown() const
{
    rt::Form* f = loadedInstance(name_);
    return f && f->Visible();
}

// A dynamic_cast to a reference throws std::bad_cast when the form under the name is not a
// StandInForm.
StandInForm& StandIn::form() const { return dynamic_cast<StandInForm&>(rt::Forms::get(name_)); }

StandIn& standIn(const QString& name, StandInOptions options)
{
    for (auto& s : testStandIns())
        if (s->name() == name) {
            s->options() = std::move(options);
            return *s;
        }
    testStandIns().push_back(std::make_unique<StandIn>(name, std::move(options)));
    return *testStandIns().back();
}

void endTestStandIns()
{
    auto& all = testStandIns();
    while (!all.empty())
        all.pop_back();
}

// ---- NotBuilt -------------------------------------------------------------------------------

NotBuilt::NotBuilt(const QString& name) : name_(name) { swapIn(name_, {}, &previous_); }

NotBuilt::~NotBuilt() { swapOut(name_, &previous_); }

} // namespace tk
