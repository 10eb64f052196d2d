// Signing in at the real cost of the teacher passwords (Argon2id, 19 MiB, 2 passes, a salt
// of its own for each of the ten slots) as the access screen does it, the file read as it
// stands and then each slot tried: the password of slot 0, of slot 9, and one that matches
// none, against one key derivation alone. The slots are tried side by side, so each sign-in
// should take about as long as one derivation, not ten; wall-clock time.
#include "shell/TeacherPasswords.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten default passwords, hashed at today's cost into a file of their own.
struct TenSlots {
    TenSlots() : passwords(held, dir.filePath("Zrc.dat"))
    {
        TeacherPasswords::resetCost();
        for (int i = 0; i < TeacherPasswords::SlotCount; ++i)
            held[i] = QStringLiteral("rubyfox%1").arg(i);
        passwords.store(-1, QString());   // hashes each slot
    }
    QTemporaryDir dir;
    TeacherPasswords::Slots held{};
    TeacherPasswords passwords;
};

TenSlots& tenSlots()
{
    static TenSlots ten;
    return ten;
}

void SignIn(benchmark::State& state)
{
    const int slot = int(state.range(0));
    const QString typed = slot < 0 ? QStringLiteral("wrongpass") : QStringLiteral("rubyfox%1").arg(slot);
    TenSlots& ten = tenSlots();
    for (auto _ : state) {
        ten.passwords.read();
        const int found = ten.passwords.find(typed);
        if (found != slot)
            state.SkipWithError("the wrong slot");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(SignIn)->ArgName("slot")->Arg(0)->Arg(9)->Arg(-1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one derivation, as trying a single slot costs.
void OneDerivation(benchmark::State& state)
{
    TenSlots& ten = tenSlots();
    for (auto _ : state) {
        const bool match = TeacherPasswords::matchesHash(ten.held[9], QStringLiteral("rubyfox9"));
        if (!match)
            state.SkipWithError("no match");
        benchmark::DoNotOptimize(match);
    }
}
BENCHMARK(OneDerivation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
