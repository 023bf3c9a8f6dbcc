// Fuzz target: loading the preferences from any settings file, then saving
// and loading them again.
#include "fuzz/fuzz_tempfile.h"
#include "core/storage/Inifile.h"
#include "core/storage/LotteryPrefs.h"

#include <cstdlib>

namespace {
bool SameReal(double a, double b)
{
    return a == b || (a != a && b != b);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("lotoraprefs.ini", data, size);
    TLotteryPrefs prefs(path);
    try {
        prefs.Load(prefs.ProfileName);
    } catch (const EBadIniData &) {
        return 0;
    } catch (const EConvertError &) {
        return 0;
    }
    // Every ball 0..200 has a value; Available matches InPlay.
    if (prefs.InPlay->FirstIndex() != 0 || prefs.InPlay->LastIndex() != 200)
        std::abort();
    if (prefs.AvailableCount() > 201)
        std::abort();
    const auto profiles = prefs.ListProfiles();
    if (profiles.empty())
        std::abort();
    // Saving what was loaded and loading it again gives the same values.
    TLotteryPrefs before(path);
    before.Load(prefs.ProfileName);
    try {
        prefs.Save(prefs.ProfileName);
    } catch (const EBadIniData &) {
        return 0; // a profile name or folder that cannot be stored is refused
    }
    TLotteryPrefs after(path);
    after.Load(prefs.ProfileName);
    // Numbers above MaxNumbers are saved as out of play.
    int expectedInPlay = 0;
    for (int n = 0; n <= 200 && n <= before.MaxNumbers; ++n)
        expectedInPlay += before.InPlay->GetValue(n) != 0 ? 1 : 0;
    const bool same = after.MaxNumbers == before.MaxNumbers && after.PickCount == before.PickCount &&
                      after.ReleaseAngle == before.ReleaseAngle && after.BallRadius == before.BallRadius &&
                      after.BackgroundFolder == before.BackgroundFolder &&
                      after.Sequences->Count() == before.Sequences->Count() &&
                      after.AvailableCount() == expectedInPlay &&
                      SameReal(after.Gravity, StrToFloat(FloatToStr(before.Gravity)));
    if (!same)
        std::abort();
    return 0;
}
