#pragma once
// Scoped stand-ins: a form put under a screen's name (built or not) for one test, and the
// screen that was there put back when the stand-in goes out of scope.
#include "runtime/Form.h"

#include <functional>
#include <memory>

namespace tk {

// What a stand-in form went through, over every instance made while it stands in.
struct StandInRecord {
    int loads = 0;
    int activations = 0;
    int unloads = 0;
};

// How a stand-in behaves at its load.
struct StandInOptions {
    // Runs first in the load (to record what the screen would read, to show a front page).
    std::function<void(rt::Form&)> onLoad = nullptr;
    // Shows itself in its load, as most activities do.
    bool showsItself = false;
    // Unloads itself in its load, as a screen that refuses its data does: the caller's
    // Load or Show throws rt::RuntimeError 364.
    bool failsLoad = false;
};

// The generic stand-in form: a plain window that records its loads, activations and
// unloads. A test that needs controls on it derives from it and adds them.
class StandInForm : public rt::Form {
public:
    explicit StandInForm(const char* name);
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    friend class StandIn;
    std::shared_ptr<StandInRecord> record_;
    std::shared_ptr<StandInOptions> options_;
};

// Puts a stand-in under `name` from construction to destruction, then gives the name back
// to the screen that had it (or to nothing when none had it). An instance of the screen
// loaded at either moment is dropped without running its events.
class StandIn {
public:
    explicit StandIn(const QString& name, StandInOptions options = {});
    // A stand-in of the test's own class T, derived from StandInForm and made from the name.
    template <class T>
    static std::unique_ptr<StandIn> of(const QString& name, StandInOptions options = {})
    {
        return std::unique_ptr<StandIn>(new StandIn(name, std::move(options), [](const char* n) {
            return std::unique_ptr<StandInForm>(new T(n));
        }));
    }
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const QString& name() const { return name_; }
    // Read at every load: may change while the stand-in stands.
    StandInOptions& options() { return *options_; }

    int loads() const { return record_->loads; }
    int activations() const { return record_->activations; }
    int unloads() const { return record_->unloads; }
    // The current instance is loaded / shown (asks without making an instance).
    bool loaded() const;
    bool shown() const;
    // The current instance (made when there is none).
    StandInForm& form() const;

private:
    using Make = std::function<std::unique_ptr<StandInForm>(const char*)>;
    StandIn(const QString& name, StandInOptions options, Make make);
    void install(Make make);

    QString name_;
    QByteArray latin1_;
    std::shared_ptr<StandInRecord> record_ = std::make_shared<StandInRecord>();
    std::shared_ptr<StandInOptions> options_;
    rt::Forms::Factory previous_;
};

// A stand-in that lasts until the end of the running test (kept by the kit and removed
// when tk::ScreenTest tears down). Asked again for the same name in the same test, it
// gives the same stand-in with the new options.
StandIn& standIn(const QString& name, StandInOptions options = {});

// Takes a screen away from construction to destruction, as if it were not built yet.
class NotBuilt {
public:
    explicit NotBuilt(const QString& name);
    ~NotBuilt();
    NotBuilt(const NotBuilt&) = delete;
    NotBuilt& operator=(const NotBuilt&) = delete;

private:
    QString name_;
    rt::Forms::Factory previous_;
};

// Ends the stand-ins kept by standIn() (the kit calls it when a test tears down).
void endTestStandIns();

} // namespace tk
