#include "core/storage/LotteryPrefs.h"

#include "core/storage/Inifile.h"
#include "core/storage/textconv.h"

#include <algorithm>

namespace {
const std::string ConfigSection = "config";
const std::string ProfilesSection = "Profiles";
const std::string InPlayKey = "in_play_v2";
} // namespace

TLotteryPrefs::TLotteryPrefs(std::string fileName)
    : InPlay(std::make_unique<TIntList>()), Available(std::make_unique<TIntList>()),
      Sequences(std::make_unique<TLotterySequenceList>()), fileName_(std::move(fileName))
{
    InPlay->Quiet = true;
    Available->Quiet = true;
    // A damaged settings file does not stop the program from starting: the
    // name is read from what stands before the bad line; Load reports it.
    ProfileName = GetCurrentProfileName();
}

// The reads take the file as it is now through a shared snapshot: the file
// is read every time, but parsed again only when its bytes changed, so the
// several reads of the settings at start-up parse them once.
std::string TLotteryPrefs::GetCurrentProfileName() const
{
    const std::shared_ptr<Tinifile> ini = Tinifile::Snapshot(fileName_);
    // A damaged file: what stands before the bad line.
    return ini->ReadString(ConfigSection, "profile", DefaultProfile);
}

std::vector<std::string> TLotteryPrefs::ListProfiles() const
{
    const std::shared_ptr<Tinifile> ini = Tinifile::Snapshot(fileName_);
    if (TIniFileSection *section = ini->GetSection(ProfilesSection))
        return section->Keys();
    return {DefaultProfile};
}

namespace {
// A damaged file: note it (once per load) and keep a copy of it.
void NoteDamage(TPrefsDamage &damage, Tinifile &ini, const std::string &detail, int line)
{
    if (!damage.Empty())
        return;
    damage.Detail = detail;
    damage.Line = line;
    damage.KeptAs = ini.KeepDamagedCopy();
}
} // namespace

int TLotteryPrefs::UsableMaxNumbers(int from, const std::string &inPlay)
{
    if (from > HighestBall)
        return HighestBall;
    if (from >= 1)
        return from;
    // Below 1 (a hand-edited file): the highest number the stored selection
    // has in play, so that reading and saving back keeps all of it.
    const std::size_t last = inPlay.substr(0, std::size_t(HighestBall) + 1).find_last_not_of('0');
    return last == std::string::npos || last == 0 ? 49 : int(last);
}

void TLotteryPrefs::Load(const std::string &profile)
{
    const std::shared_ptr<Tinifile> snapshot = Tinifile::Snapshot(fileName_);
    Tinifile &ini = *snapshot;
    Damage = {};
    if (const std::string error = ini.LoadError(); !error.empty())
        NoteDamage(Damage, ini, error, ini.LoadErrorLine());
    const std::string p = profile + "Preferences";
    MaxNumbers = ini.ReadInteger(p, "from", 49);
    PickCount = ini.ReadInteger(p, "Select these many", 6);
    PickSorted = ini.ReadBool(p, "pick sorted", false);
    Rendered = ini.ReadBool(p, "rendered", false);
    RandomKick = ini.ReadBool(p, "random_kick", false);
    DisplayNumbers = ini.ReadBool(p, "show_numbers", false);
    TicketColumns = ini.ReadInteger(p, "display_columns", 5);
    StartAtZero = ini.ReadBool(p, "start_at_zero", false);
    // A profile never stored (the first start, a new settings file) plays
    // sounds; a stored one without the key keeps the old default, quiet.
    Mute = ini.ReadBool(p, "mute", ini.GetSection(p) != nullptr);
    DropStyle = ini.ReadInteger(p, "drop style", ldsNormal);
    ReleaseAngle = std::uint16_t(ini.ReadInteger(p, "release angle", 0));
    InputTubes = ini.ReadInteger(p, "drop_columns", 5);
    UseSequences = ini.ReadBool(p, "Use Sequences", false);
    KeepPicking = ini.ReadBool(p, "keep Picking", false);
    RemovePicked = ini.ReadBool(p, "remove picked", false);
    // Keys that older files lack: one ticket at the plain pace.
    Tickets = std::clamp(ini.ReadInteger(p, "tickets", 1), 1, MaxTickets);
    Pace = ClampPace(ini.ReadInteger(p, "pace", 1));
    BackgroundImage = ini.ReadBool(p, "background_image", false);
    BackgroundFolder = ini.ReadString(p, "background_folder", "");
    BackgroundSpeed = ini.ReadInteger(p, "background_speed", 6);
    AnimationInterval = std::uint16_t(ini.ReadInteger(p, "animation_interval", 89));
    MinSelectionTime = std::uint16_t(ini.ReadInteger(p, "min_selection_time", 1000));
    MaxSelectionTime = std::uint16_t(ini.ReadInteger(p, "max_selection_time", 5000));
    SelectWhenDropped = ini.ReadBool(p, "pick_when_balls_dropped", false);
    BallRadius = std::uint16_t(ini.ReadInteger(p, "hairy_ball_size", 5));
    try {
        Gravity = ini.ReadFloat(p, "By_Jupiter", 1.0);
    } catch (const EConvertError &e) {
        Gravity = 1.0;
        NoteDamage(Damage, ini, std::string("By_Jupiter: ") + e.what(), ini.LineOf(p, "By_Jupiter"));
    }
    Randomness = ini.ReadBool(p, "chaos", true);

    // One character per ball 0..200. A text cut short (hand-edited) leaves
    // the balls past its end out of play.
    const std::string inPlay = ini.ReadString(p, InPlayKey, "");
    MaxNumbers = UsableMaxNumbers(MaxNumbers, inPlay);
    InPlay->Clear();
    for (int n = 0; n <= HighestBall; ++n) {
        if (inPlay.empty())
            InPlay->SetValue(n, 1);
        else
            InPlay->SetValue(n, size_t(n) < inPlay.size() && inPlay[size_t(n)] != '0' && n <= MaxNumbers ? 1 : 0);
    }
    ResetAvailable();
    try {
        Sequences->LoadFromIni(ini, profile + "Sequences");
    } catch (const EConvertError &e) {
        NoteDamage(Damage, ini, profile + "Sequences: " + e.what(), 0);
    }
    ProfileName = profile;
    loaded_ = true;
}

bool TLotteryPrefs::Save(const std::string &profile)
{
    Tinifile ini(fileName_);
    // A damaged file is kept before anything replaces it.
    if (const std::string error = ini.LoadError(); !error.empty()) {
        TPrefsDamage found;
        NoteDamage(found, ini, error, ini.LoadErrorLine());
        if (Damage.Empty())
            Damage = found;
    }
    try {
        WriteTo(ini, profile);
    } catch (...) {
        // A name or value the file cannot hold: nothing of this save is written.
        ini.Discard();
        throw;
    }
    ProfileName = profile;
    // Save here rather than in the destructor so a failure reaches the caller.
    return ini.UpdateFile();
}

void TLotteryPrefs::WriteTo(Tinifile &ini, const std::string &profile) const
{
    ini.WriteString(ProfilesSection, profile, "1");
    ini.WriteString(ConfigSection, "profile", profile);

    std::string inPlay;
    inPlay.reserve(HighestBall + 1);
    for (int n = 0; n <= HighestBall; ++n)
        inPlay += n <= MaxNumbers && InPlay->GetValue(n) != 0 ? '1' : '0';

    ini.WriteFloat("Version", "lottpref", 2);
    const std::string p = profile + "Preferences";
    ini.WriteInteger(p, "from", MaxNumbers);
    ini.WriteInteger(p, "Select these many", PickCount);
    ini.WriteBool(p, "pick sorted", PickSorted);
    ini.WriteBool(p, "rendered", Rendered);
    ini.WriteBool(p, "random_kick", RandomKick);
    ini.WriteBool(p, "show_numbers", DisplayNumbers);
    ini.WriteInteger(p, "display_columns", TicketColumns);
    ini.WriteBool(p, "start_at_zero", StartAtZero);
    ini.WriteBool(p, "mute", Mute);
    ini.WriteInteger(p, "drop style", DropStyle);
    ini.WriteInteger(p, "release angle", ReleaseAngle);
    ini.WriteInteger(p, "drop_columns", InputTubes);
    ini.WriteBool(p, "Use Sequences", UseSequences);
    ini.WriteBool(p, "keep Picking", KeepPicking);
    ini.WriteBool(p, "remove picked", RemovePicked);
    ini.WriteInteger(p, "tickets", Tickets);
    ini.WriteInteger(p, "pace", Pace);
    ini.WriteBool(p, "background_image", BackgroundImage);
    ini.WriteString(p, "background_folder", BackgroundFolder);
    ini.WriteInteger(p, "background_speed", BackgroundSpeed);
    ini.WriteInteger(p, "animation_interval", AnimationInterval);
    ini.WriteInteger(p, "min_selection_time", MinSelectionTime);
    ini.WriteInteger(p, "max_selection_time", MaxSelectionTime);
    ini.WriteBool(p, "pick_when_balls_dropped", SelectWhenDropped);
    ini.WriteInteger(p, "hairy_ball_size", BallRadius);
    ini.WriteFloat(p, "By_Jupiter", Gravity);
    ini.WriteBool(p, "chaos", Randomness);
    ini.WriteString(p, InPlayKey, inPlay);
    Sequences->SaveToIni(ini, profile + "Sequences", "--DEFAULT--");
}

void TLotteryPrefs::Assign(const TLotteryPrefs &other)
{
    if (&other == this)
        return;
    InPlay = other.InPlay->Clone();
    Available = other.Available->Clone();
    Sequences = other.Sequences->Clone();
    ProfileName = other.ProfileName;
    loaded_ = other.loaded_;
    MaxNumbers = other.MaxNumbers;
    PickCount = other.PickCount;
    TicketColumns = other.TicketColumns;
    InputTubes = other.InputTubes;
    PickSorted = other.PickSorted;
    Rendered = other.Rendered;
    RandomKick = other.RandomKick;
    DisplayNumbers = other.DisplayNumbers;
    UseSequences = other.UseSequences;
    StartAtZero = other.StartAtZero;
    KeepPicking = other.KeepPicking;
    RemovePicked = other.RemovePicked;
    Tickets = other.Tickets;
    Pace = other.Pace;
    Mute = other.Mute;
    DropStyle = other.DropStyle;
    ReleaseAngle = other.ReleaseAngle;
    AnimationInterval = other.AnimationInterval;
    MinSelectionTime = other.MinSelectionTime;
    MaxSelectionTime = other.MaxSelectionTime;
    BallRadius = other.BallRadius;
    SelectWhenDropped = other.SelectWhenDropped;
    Gravity = other.Gravity;
    Randomness = other.Randomness;
    BackgroundImage = other.BackgroundImage;
    BackgroundFolder = other.BackgroundFolder;
    BackgroundSpeed = other.BackgroundSpeed;
}

void TLotteryPrefs::SetInPlay(const TIntList &list)
{
    InPlay = list.Clone();
    InPlay->Quiet = true; // whatever the caller's list was
    ResetAvailable();
}

int TLotteryPrefs::ClampPace(int pace)
{
    int p = 1;
    while (p < MaxPace && p * 2 <= pace)
        p *= 2;
    return p;
}

void TLotteryPrefs::ResetAvailable()
{
    Available = InPlay->Clone();
}

int TLotteryPrefs::AvailableCount() const
{
    int count = 0;
    Available->ForEachItem([&](int, TObject *item) {
        if (static_cast<TVariant *>(item)->Value[0] != 0)
            ++count;
    });
    return count;
}
