#pragma once
// Shared set-up of the Type screen tests: the exercise state as a front page leaves it, the
// front page and match screen to return to, and what a row or item shows.
#include "testkit/TestKit.h"

#include "activities/pool_type/TypeEngine.h"
#include "runtime/Form.h"
#include "shell/RORozoModule.h"

#include <QStringList>

namespace typetest {

const QChar P = TypeEngine::kPlaceholder;
inline QString places(int n) { return QString(n, P); }

constexpr rt::OleColor kDigitRest = rt::RGB(192, 192, 255);

class TypeTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        for (const char* name : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmSoundMatchOut",
                                 "frmNewPicOut", "frmSepSoundOut"})
            tk::standIn(QString::fromLatin1(name));
    }
    // The keyboard buttons lit red.
    template <class Screen>
    static int redButtons(Screen& f)
    {
        int red = 0;
        for (auto* board : {&f.Label2, &f.Label3, &f.Label4})
            for (rt::Label& b : *board)
                red += b.BackColor() == rt::vbRed;
        return red;
    }
};

} // namespace typetest
