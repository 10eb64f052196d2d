#pragma once
// Shared set-up of the football tests: an exercise of twelve pairs launched with its code, the
// front pages and match screens to return to, a game started with a scripted toss, and the
// open question answered right or wrong.
#include "testkit/TestKit.h"

#include "activities/arcade/FootballTackle.h"
#include "activities/arcade/frmPSTackle.h"
#include "activities/arcade/frmPicTackle.h"
#include "activities/arcade/frmSoccer.h"
#include "activities/arcade/frmSoundTackle.h"
#include "activities/arcade/frmTackle.h"
#include "shell/RORozoModule.h"

namespace footballtest {

using rt::F;

class FootballTest : public tk::ScreenTest {
public:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        for (const char* name : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront", "frmSoundMatchOut",
                                 "frmNewPicOut", "frmSepSoundOut"})
            tk::standIn(QString::fromLatin1(name));
    }

    // A Text Match exercise of n pairs "q<i>" -> "a<i>", launched with code 10.
    static void textPairs(int n = 12)
    {
        tk::matchPairs(tk::numbered("q%1", n), tk::numbered("a%1", n));
        RORozoModule.LaunchCode = 10;
    }

    static frmSoccer& board() { return F<frmSoccer>(); }

    static frmSoccer& openBoard()
    {
        frmSoccer& b = board();
        b.Load();
        return b;
    }

    // Start with the first-to (or minutes) row as set, the toss scripted: 0.0 blue, 0.9 red.
    static frmSoccer& start(double toss = 0.0, bool timed = false)
    {
        frmSoccer& b = openBoard();
        tk::click(timed ? b.Option2 : b.Option1);
        tk::fakeRandom().script({toss});
        tk::click(b.Command2);
        return b;
    }

    // The question window of the launch code.
    static TackleScreen& question()
    {
        switch (RORozoModule.LaunchCode.toInt()) {
        case 20: return F<frmPicTackle>();
        case 30: return F<frmSoundTackle>();
        case 40: return F<frmPSTackle>();
        default: return F<frmTackle>();
        }
    }
    static bool questionOpen() { return rt::Forms::exists("frmTackle") && F<frmTackle>().loaded(); }

    static int wrongSlot(TackleScreen& q)
    {
        for (int i = 0; i < q.slotCount(); ++i)
            if (i != q.rightSlot() && q.Label2(i).Visible() && q.choices()[i] != q.choices()[q.rightSlot()])
                return i;
        return -1;
    }
    static void answerRight() { tk::click(question().Label2(question().rightSlot())); }

    // From the question pending: the question opens and is answered right.
    static void toPlay()
    {
        tk::advance(1500);
        answerRight();
    }
};

} // namespace footballtest
