#pragma once
// The code that opens a recorded test: kept only as an Argon2id string, in the setting
// ("Corvandel", "Test", "AccessCode") or, while that key is not set, as the built-in default.
// The machine's settings (rt::LookUpMachineSetting) give it first: where they set it, no
// account's own settings replace or remove it; only where they set none does the account's
// own setting count. A setting that is set but holds no usable Argon2id string opens no test,
// nor does a settings file that is there but cannot be read whole (the machine's, or the
// account's where the machine's settings set none): none falls back to the default. No screen
// changes the code; the machine's administrator, or the account, writes the line.
#include <QString>

namespace accesscode {

// The Argon2id string the typed code is checked against; empty while the setting is
// unusable.
QString storedHash();
// The setting holds a code that cannot be used (empty, not an Argon2id string, or of a
// cost beyond what a pupil's machine is made to wait for), or the settings file cannot be
// read.
bool unusable();
// True when `typed` is the access code; always false while the setting is unusable.
bool matches(const QString& typed);
// What the access page says when the setting cannot be used (naming a settings file that
// cannot be read), and its title.
QString unusableMessage();
QString unusableTitle();

} // namespace accesscode
