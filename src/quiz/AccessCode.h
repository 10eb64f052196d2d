#pragma once
// The code that opens a recorded test: kept only as an Argon2id string, in the setting
// ("Corvandel", "Test", "AccessCode") or, while that is empty, as the built-in default.
#include <QString>

namespace accesscode {

// The Argon2id string the typed code is checked against.
QString storedHash();
// True when `typed` is the access code. A setting that is no Argon2id string of the
// accepted form matches nothing.
bool matches(const QString& typed);

} // namespace accesscode
