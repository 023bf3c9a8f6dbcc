// A pick's record, its text, its replay and verify lines. See PickRecord.h.
#include "core/pick/PickRecord.h"

#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#ifndef LOTORA_CORE_VERSION
// Builds that do not define the macro stamp records with "unknown". VersionText accepts that word,
// and Verify compares versions as plain text, so two such builds count as the same version.
#define LOTORA_CORE_VERSION "unknown"
#endif

namespace {

// The first word of every record text. FromText rejects a line whose first space-separated word is
// anything else.
const std::string Format = "lotora-pick/1";
// Ball numbers run from 0 to MaxBall, so InPlay and the rebuilt Available list hold MaxBall + 1
// entries.
constexpr int MaxBall = TMachineSettings::MaxBall;

// ---- writing ----

// Ascending numbers as ranges parted by dots: "1-5.9.12-13"; "-" for none.
std::string Ranges(const std::vector<int> &sorted)
{
    std::string out;
    // Each pass extends j while the next number is exactly one more. For {1,2,3,5,7,8}, j climbs
    // from 0 to 2 and writes "1-3", then writes "5", then "7-8", giving "1-3.5.7-8". The input
    // must be ascending.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (!out.empty())
            out += '.';
        out += std::to_string(sorted[i]);
        if (j > i)
            out += '-' + std::to_string(sorted[j]);
        i = j + 1;
    }
    // "-" stands for the empty set, so the text after "=" is never empty. ReadRanges reads "-"
    // back as no numbers.
    return out.empty() ? "-" : out;
}

// Unlike Ranges, this keeps order and repeats, as picked numbers need: {12,3,40} gives "12.3.40".
std::string Dotted(const std::vector<int> &numbers)
{
    std::string out;
    for (int n : numbers) {
        if (!out.empty())
            out += '.';
        out += std::to_string(n);
    }
    return out.empty() ? "-" : out;
}

// Always 16 lowercase, zero-padded hex digits, which is why FromText can demand exactly 16
// characters. The 17th byte holds the terminating null.
std::string Hex64(std::uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string Real(double v)
{
    // The shortest text that reads back as the same double, in any locale.
    char buf[64];
    // to_chars with no format gives the shortest round-trip form and ignores the locale, so 5.0 is
    // written "5" and 0.2 is written "0.2". FromText reads it back with from_chars, which also
    // ignores the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string RuleText(const TRecordedRule &r)
{
    std::string numbers;
    // A range rule (type 1) writes only its first and last cell: cells 1 to 50 become "1-50", and
    // a single cell becomes "1". A list rule (type 2) writes its set as ranges, with the empty set
    // as empty text, because ReadRule rejects "-" there. Other types write nothing between the
    // colons.
    if (r.Type == 1 && !r.Numbers.empty()) {
        numbers = std::to_string(r.Numbers.front());
        if (r.Numbers.size() > 1)
            numbers += '-' + std::to_string(r.Numbers.back());
    } else if (r.Type == 2) {
        const std::string set = Ranges(r.Numbers);
        numbers = set == "-" ? "" : set;
    }
    // r reuse, a apart, m takes any ball in the drum (not only its own).
    std::string flags = std::string(r.Reuse ? "r" : "") + (r.Apart ? "a" : "") + (r.OwnBalls ? "" : "m");
    // Always five colon-separated fields, as ReadRule requires. For example, index 2, type 1,
    // howmany 2, cells {1,12}, with Reuse and Apart set and OwnBalls on, gives "2:1:2:1-12:ra".
    return std::to_string(r.Index) + ':' + std::to_string(r.Type) + ':' + std::to_string(r.HowMany) + ':' +
           numbers + ':' + (flags.empty() ? "-" : flags);
}

// ---- reading ----

bool Int(std::string_view s, long long lo, long long hi, long long &out)
{
    // The whole view must be consumed, so " 12" and "12x" fail. from_chars takes no leading '+',
    // so "+5" fails too. Overflow shows up in ec, and the 20-character cap only cuts off long
    // inputs early.
    if (s.empty() || s.size() > 20)
        return false;
    long long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// The narrowing cast cannot lose a value, because Int has already checked it against int bounds.
bool IntIn(std::string_view s, int lo, int hi, int &out)
{
    long long v = 0;
    if (!Int(s, lo, hi, v))
        return false;
    out = int(v);
    return true;
}

// Empty parts are kept: "a..b" gives {"a","","b"}, "" gives {""}, and a trailing separator gives a
// trailing empty part. The result always has at least one part, and callers reject empty ones.
std::vector<std::string_view> Split(std::string_view s, char by)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(by, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// "a-b" or "a" within [lo, hi], a <= b.
bool Range(std::string_view s, int lo, int hi, int &a, int &b)
{
    // A lone number sets b to a. "5-3" fails the a <= b test, and "-3" fails because its first
    // part is empty, so no negative number can be written.
    const std::size_t dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!IntIn(s, lo, hi, a))
            return false;
        b = a;
        return true;
    }
    return IntIn(s.substr(0, dash), lo, hi, a) && IntIn(s.substr(dash + 1), lo, hi, b) && a <= b;
}

// Ascending, non-overlapping ranges parted by dots ("-" for none) into the
// sorted numbers they hold.
bool ReadRanges(std::string_view s, int lo, int hi, std::vector<int> &out)
{
    // Each range must start above the last number so far, so "1-5.3" and "5.5" fail. "1-3.4" is
    // accepted and gives 1 to 4, though Ranges would write it "1-4".
    out.clear();
    if (s == "-")
        return true;
    for (std::string_view part : Split(s, '.')) {
        int a = 0, b = 0;
        if (!Range(part, lo, hi, a, b) || (!out.empty() && a <= out.back()))
            return false;
        for (int n = a; n <= b; ++n)
            out.push_back(n);
    }
    return true;
}

bool ReadRule(std::string_view s, TRecordedRule &r)
{
    // The bounds match the widths Settings uses to rebuild the rule: index and howmany up to
    // 65535, and the type up to 255, cast to a byte.
    const std::vector<std::string_view> f = Split(s, ':');
    if (f.size() != 5 || !IntIn(f[0], 0, 65535, r.Index) || !IntIn(f[1], 0, 255, r.Type) ||
        !IntIn(f[2], 0, 65535, r.HowMany))
        return false;
    r.Numbers.clear();
    // Every rule type may have an empty numbers field, which gives a rule with no cells.
    if (r.Type == 1 && !f[3].empty()) {
        // The first and last cell, in either order.
        const std::size_t dash = f[3].find('-');
        int a = 0, b = 0;
        if (dash == std::string_view::npos) {
            if (!IntIn(f[3], 0, 255, a))
                return false;
            r.Numbers = {a};
        } else {
            if (!IntIn(f[3].substr(0, dash), 0, 255, a) || !IntIn(f[3].substr(dash + 1), 0, 255, b))
                return false;
            r.Numbers = {a, b};
        }
    } else if (r.Type == 2 && !f[3].empty()) {
        // A list rule rejects "-", since RuleText writes its empty set as empty text; each set
        // thus has one written form.
        if (f[3] == "-" || !ReadRanges(f[3], 0, 255, r.Numbers))
            return false;
    } else if (!f[3].empty()) {
        return false; // other rules take no numbers
    }
    // "-" or the letters of "ram", each at most once and in that order.
    r.Reuse = r.Apart = false;
    r.OwnBalls = true;
    if (f[4] != "-") {
        std::string_view rest = f[4];
        const auto take = [&rest](char c) {
            const bool there = !rest.empty() && rest.front() == c;
            if (there)
                rest.remove_prefix(1);
            return there;
        };
        r.Reuse = take('r');
        r.Apart = take('a');
        r.OwnBalls = !take('m');
        // take removes letters only in the order r, a, m. So "ar" or "rr" leave a letter in rest
        // and fail, and an empty flags field fails because "-" is the form for no flags.
        if (f[4].empty() || !rest.empty())
            return false;
    }
    return true;
}

// Each part is n or s followed by a frame from 0 to MaxReplayFrames. Frames may repeat but not go
// back, so "n5.s5" is read and "s9.n5" is not. "do=" fails, since its single empty part is shorter
// than two characters.
bool ReadInterventions(std::string_view s, std::vector<TPickIntervention> &out)
{
    out.clear();
    for (std::string_view part : Split(s, '.')) {
        if (part.size() < 2)
            return false;
        TPickIntervention i;
        if (part[0] == 'n')
            i.Kind = TPickIntervention::SelectNow;
        else if (part[0] == 's')
            i.Kind = TPickIntervention::Stop;
        else
            return false;
        long long frame = 0;
        if (!Int(part.substr(1), 0, MaxReplayFrames, frame) || (!out.empty() && frame < out.back().Frame))
            return false;
        i.Frame = long(frame);
        out.push_back(i);
    }
    return true;
}

// A version of 1 to 40 characters, with no space or '=', so it stays a single key=value word.
bool VersionText(std::string_view v)
{
    if (v.empty() || v.size() > 40)
        return false;
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == '+' || c == '~' || c == '_';
    });
}

} // namespace

// Every record from FromModel carries this value, and Verify compares it byte for byte.
const char *RecordVersion() { return LOTORA_CORE_VERSION; }

// ---------------------------------------------------------------------------
// The record of a pick

TPickRecord TPickRecord::FromModel(const TMachineModel &model)
{
    // The fields are copied from the settings the model reports for its pick. SelectCount is not
    // copied; the count comes from GetPickCount.
    TPickRecord r;
    const TMachineSettings &s = model.GetPickSettings();
    r.Version = RecordVersion();
    r.Seed = model.GetPickSeed();
    r.Side = s.Side;
    r.BallRadius = s.BallRadius;
    r.InputTubes = s.InputTubes;
    r.MachineSpeed = s.MachineSpeed;
    r.MaxNumbers = s.MaxNumbers;
    r.TubeExitSpeed = s.TubeExitSpeed;
    r.FrameMs = s.FrameMs;
    r.Gravity = s.Gravity;
    r.RandomKick = s.RandomKick;
    r.Randomness = s.Randomness;
    r.StartAtZero = s.StartAtZero;
    r.SelectWhenDropped = s.SelectWhenDropped;
    r.MinSelectionTime = s.MinSelectionTime;
    r.MaxSelectionTime = s.MaxSelectionTime;
    r.DropStyle = s.DropStyle;
    r.TicketColumns = s.TicketColumns;
    r.Count = model.GetPickCount();
    r.ReleaseAngle = s.ReleaseAngle;
    // The machine lets a ball in when its value is 1 and leaves it out of a
    // stage when it is 0 (a missing cell of a quiet list reads 0): any other
    // value would be read two ways.
    for (int n = 0; n <= MaxBall; ++n) {
        // A null Available puts every number from 0 to MaxBall in play.
        if (!s.Available) {
            r.InPlay[std::size_t(n)] = true;
            continue;
        }
        TIntList &list = const_cast<TIntList &>(*s.Available);
        // The loop goes on after a failure, so Reason ends up holding the last problem found: a
        // gap at 0 and a value of 2 at ball 5 leave the value message. The frame check below can
        // overwrite it again.
        if (!list.HasValue(n) && !list.Quiet) {
            r.Replayable = false;
            r.Reason = "the numbers in play have a gap";
            continue;
        }
        const int v = list.HasValue(n) ? list.GetValue(n) : 0;
        if (v != 0 && v != 1) {
            r.Replayable = false;
            r.Reason = "the numbers in play hold a value other than 0 or 1";
        }
        r.InPlay[std::size_t(n)] = v == 1;
    }
    r.SequencesOn = s.SequencesOn;
    // The machine runs on a copy of the rules at their indexes (see Apply):
    // the rules and their indexes are all of the list that counts.
    if (s.SequencesOn && s.Sequences) {
        // Each rule keeps its list index, so that Settings can put it back at the same index.
        s.Sequences->ForEachItem([&](int index, TObject *item) {
            const auto *rule = static_cast<const TLotterySequence *>(item);
            TRecordedRule rr;
            rr.Index = index;
            rr.Type = rule->SequenceType;
            rr.HowMany = rule->HowMany;
            rr.Reuse = rule->Reuse;
            rr.Apart = rule->Apart;
            rr.OwnBalls = rule->OwnBalls;
            TIntList *numbers = rule->Numbers.get();
            if (numbers && numbers->Count() > 0) {
                // A range rule is kept as the values at FirstIndex and LastIndex, or as one value
                // when those indexes are equal. A list rule's values are sorted and made unique,
                // so {7,3,7} becomes {3,7}: the ascending set Ranges writes and ReadRanges
                // requires.
                if (rr.Type == 1) {
                    const int first = numbers->GetValue(numbers->FirstIndex());
                    const int last = numbers->GetValue(numbers->LastIndex());
                    rr.Numbers = numbers->FirstIndex() == numbers->LastIndex() ? std::vector<int>{first}
                                                                               : std::vector<int>{first, last};
                } else if (rr.Type == 2) {
                    numbers->ForEachItem([&](int i, TObject *) { rr.Numbers.push_back(numbers->GetValue(i)); });
                    std::sort(rr.Numbers.begin(), rr.Numbers.end());
                    rr.Numbers.erase(std::unique(rr.Numbers.begin(), rr.Numbers.end()), rr.Numbers.end());
                }
            }
            r.Rules.push_back(std::move(rr));
        });
    }
    // A pick whose frame count is over MaxReplayFrames is marked not replayable, since ReplayPick
    // would stop it at that bound.
    r.Interventions = model.GetInterventions();
    if (model.GetFrames() > MaxReplayFrames) {
        r.Replayable = false;
        r.Reason = "the pick ran longer than a replay may";
    }
    return r;
}

TMachineSettings TPickRecord::Settings(const TMachineSettings &look) const
{
    // Starting from look keeps its view fields (pace, numbers shown, rendering, background). Every
    // field that shapes the pick is then overwritten from the record.
    TMachineSettings s = look;
    s.Side = Side;
    s.BallRadius = BallRadius;
    s.InputTubes = InputTubes;
    s.MachineSpeed = MachineSpeed;
    s.MaxNumbers = MaxNumbers;
    s.TubeExitSpeed = TubeExitSpeed;
    s.FrameMs = FrameMs;
    s.Gravity = Gravity;
    s.RandomKick = RandomKick;
    s.Randomness = Randomness;
    s.StartAtZero = StartAtZero;
    s.SelectWhenDropped = SelectWhenDropped;
    s.MinSelectionTime = MinSelectionTime;
    s.MaxSelectionTime = MaxSelectionTime;
    s.DropStyle = DropStyle;
    s.TicketColumns = TicketColumns;
    s.SelectCount = Count;
    s.ReleaseAngle = ReleaseAngle;
    // Available becomes a Quiet list holding 0 or 1 for each number from 0 to MaxBall. FromModel
    // reads it back into the same InPlay, which ReplayPick's comparison relies on.
    auto available = std::make_shared<TIntList>();
    available->Quiet = true;
    for (int n = 0; n <= MaxBall; ++n)
        available->SetValue(n, n < int(InPlay.size()) && InPlay[std::size_t(n)] ? 1 : 0);
    s.Available = std::move(available);
    s.SequencesOn = SequencesOn;
    // The sequences are cleared first, so that look's own sequences never reach a replay with
    // SequencesOn false.
    s.Sequences.reset();
    if (SequencesOn) {
        auto list = std::make_shared<TLotterySequenceList>();
        for (const TRecordedRule &rr : Rules) {
            auto rule = std::make_unique<TLotterySequence>();
            rule->SequenceType = static_cast<std::uint8_t>(rr.Type);
            rule->HowMany = static_cast<std::uint16_t>(rr.HowMany);
            rule->Reuse = rr.Reuse;
            rule->Apart = rr.Apart;
            rule->OwnBalls = rr.OwnBalls;
            // A rule with no numbers keeps Numbers null. Otherwise its cells are stored at indexes
            // 0, 1 and so on, so a range rule's first and last go at 0 and 1, where FromModel
            // reads them through FirstIndex and LastIndex.
            if (!rr.Numbers.empty()) {
                rule->Numbers = std::make_unique<TIntList>();
                for (std::size_t i = 0; i < rr.Numbers.size(); ++i)
                    rule->Numbers->SetValue(int(i), rr.Numbers[i]);
            }
            // The rule goes in at its recorded index, so gaps between indexes stay as they were.
            list->Put(rr.Index, rule.release());
        }
        s.Sequences = std::move(list);
    }
    return s;
}

std::string TPickRecord::ToText() const
{
    // head keeps format, version and seed, the fallback when the full text is too long.
    std::string t = Format + " ver=" + Version + " seed=" + Hex64(Seed);
    const std::string head = t;
    const auto field = [&t](const char *key, const std::string &value) { t += std::string(" ") + key + "=" + value; };
    const auto flag = [&field](const char *key, bool v) { field(key, v ? "1" : "0"); };
    field("side", std::to_string(Side));
    field("ball", std::to_string(BallRadius));
    field("tubes", std::to_string(InputTubes));
    field("speed", std::to_string(MachineSpeed));
    field("max", std::to_string(MaxNumbers));
    field("exit", std::to_string(TubeExitSpeed));
    field("frame", std::to_string(FrameMs));
    field("gravity", Real(Gravity));
    flag("kick", RandomKick);
    flag("random", Randomness);
    flag("zero", StartAtZero);
    flag("early", SelectWhenDropped);
    // Written as "min-max", such as "1000-5000"; FromText splits it at the first dash.
    field("wait", std::to_string(MinSelectionTime) + "-" + std::to_string(MaxSelectionTime));
    field("order", std::to_string(DropStyle));
    field("columns", std::to_string(TicketColumns));
    field("count", std::to_string(Count));
    field("angle", std::to_string(ReleaseAngle));
    std::vector<int> inPlay;
    for (std::size_t n = 0; n < InPlay.size(); ++n)
        if (InPlay[n])
            inPlay.push_back(int(n));
    // All of 1 to 49 gives "1-49"; no number in play gives "-".
    field("play", Ranges(inPlay));
    // The seq key is written only when sequences are on. With no rules it is "-", which FromText
    // reads as on with no rules, while a missing key means off.
    if (SequencesOn) {
        std::string seq;
        for (const TRecordedRule &r : Rules)
            seq += (seq.empty() ? "" : "/") + RuleText(r);
        field("seq", seq.empty() ? "-" : seq);
    }
    if (!Interventions.empty()) {
        std::string done;
        for (const TPickIntervention &i : Interventions) {
            if (!done.empty())
                done += '.';
            // Any kind other than Stop is written as 'n': Stop at 900 becomes "s900".
            done += (i.Kind == TPickIntervention::Stop ? 's' : 'n') + std::to_string(i.Frame);
        }
        field("do", done);
    }
    // why always goes last, because FromText takes everything after " why=" as the reason, spaces
    // included.
    if (!Replayable)
        field("why", Reason.empty() ? "not replayable" : Reason);
    // The fallback line carries a why, so FromText stops after the seed and the record reads as
    // not replayable.
    if (t.size() > MaxRecordText)
        return head + " why=the pick's settings are too long to keep";
    return t;
}

bool TPickRecord::FromText(const std::string &text, TPickRecord &out, std::string &error)
{
    out = TPickRecord{};
    // The length is checked before any parsing, so no longer text is split or searched.
    if (text.size() > MaxRecordText) {
        error = "longer than " + std::to_string(MaxRecordText) + " bytes";
        return false;
    }
    // The reason, if any, takes the rest of the line.
    std::string_view line(text);
    std::string_view why;
    bool hasWhy = false;
    // The first " why=" splits the line. It cannot sit inside an earlier value, since no version,
    // number or range can hold '='. The reason must be non-empty and on one line.
    if (const std::size_t at = line.find(" why="); at != std::string_view::npos) {
        why = line.substr(at + 5);
        line = line.substr(0, at);
        hasWhy = true;
        if (why.empty() || why.find_first_of("\r\n") != std::string_view::npos) {
            error = "a bad reason";
            return false;
        }
    }
    // A double space yields an empty word, which fails the key=value check below.
    const std::vector<std::string_view> words = Split(line, ' ');
    if (words.empty() || words[0] != Format) {
        error = "it does not begin with \"" + Format + "\"";
        return false;
    }
    std::map<std::string_view, std::string_view> fields;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string_view::npos || eq == 0) {
            error = "\"" + std::string(words[i].substr(0, 40)) + "\" is not key=value";
            return false;
        }
        if (!fields.emplace(words[i].substr(0, eq), words[i].substr(eq + 1)).second) {
            error = "\"" + std::string(words[i].substr(0, eq)) + "\" is given twice";
            return false;
        }
    }
    // take erases each key it reads, so any key left at the end is one this format does not know.
    const auto take = [&fields](const char *key, std::string_view &value) {
        const auto it = fields.find(key);
        if (it == fields.end())
            return false;
        value = it->second;
        fields.erase(it);
        return true;
    };
    std::string_view v;
    if (!take("ver", v) || !VersionText(v)) {
        error = "no program version";
        return false;
    }
    out.Version = std::string(v);
    // Exactly 16 hex digits, which cannot overflow 64 bits, so checking where parsing stopped is
    // enough. Uppercase digits are read too.
    if (!take("seed", v) || v.size() != 16 ||
        std::from_chars(v.data(), v.data() + 16, out.Seed, 16).ptr != v.data() + 16) {
        error = "no seed of 16 hex digits";
        return false;
    }
    // With a why, none of the other keys are read or checked.
    if (hasWhy) {
        // A pick that cannot be replayed needs nothing more.
        out.Replayable = false;
        out.Reason = std::string(why);
        return true;
    }
    struct TIntField {
        const char *Key;
        int *Value;
        int Lo, Hi;
    };
    // Each entry names a key, its target and its inclusive bounds. A missing key or a value out of
    // bounds fails with the bounds in the message.
    const TIntField ints[] = {
        {"side", &out.Side, TMachineSettings::MinSide, TMachineSettings::MaxSide},
        {"ball", &out.BallRadius, 1, 255},
        {"tubes", &out.InputTubes, 1, TMachineSettings::MaxTubes},
        {"speed", &out.MachineSpeed, 0, 360},
        {"max", &out.MaxNumbers, 1, MaxBall},
        {"exit", &out.TubeExitSpeed, 0, 255},
        {"frame", &out.FrameMs, 1, 65535},
        {"order", &out.DropStyle, 0, 255},
        {"columns", &out.TicketColumns, 1, 255},
        {"count", &out.Count, 1, MaxBall - 1},
        {"angle", &out.ReleaseAngle, 0, 360},
    };
    for (const TIntField &f : ints)
        if (!take(f.Key, v) || !IntIn(v, f.Lo, f.Hi, *f.Value)) {
            error = std::string("no ") + f.Key + " from " + std::to_string(f.Lo) + " to " + std::to_string(f.Hi);
            return false;
        }
    const std::pair<const char *, bool *> flags[] = {
        {"kick", &out.RandomKick}, {"random", &out.Randomness}, {"zero", &out.StartAtZero},
        {"early", &out.SelectWhenDropped}};
    for (const auto &[key, value] : flags) {
        if (!take(key, v) || (v != "0" && v != "1")) {
            error = std::string("no ") + key + " of 0 or 1";
            return false;
        }
        *value = v == "1";
    }
    // The !(... && ...) form also rejects NaN, because every comparison with NaN is false.
    if (!take("gravity", v) || v.size() > 32 ||
        std::from_chars(v.data(), v.data() + v.size(), out.Gravity).ptr != v.data() + v.size() ||
        !(out.Gravity >= 0.2 && out.Gravity <= 5.0)) {
        error = "no gravity from 0.2 to 5";
        return false;
    }
    {
        std::string_view w;
        // A missing key or a value without a dash leaves dash at npos and fails. The minimum is
        // not required to be at most the maximum.
        const std::size_t dash = take("wait", w) ? w.find('-') : std::string_view::npos;
        if (dash == std::string_view::npos || !IntIn(w.substr(0, dash), 0, 65535, out.MinSelectionTime) ||
            !IntIn(w.substr(dash + 1), 0, 65535, out.MaxSelectionTime)) {
            error = "no wait of two times in milliseconds";
            return false;
        }
    }
    std::vector<int> inPlay;
    // The play key is required; "-" gives no numbers in play.
    if (!take("play", v) || !ReadRanges(v, 0, MaxBall, inPlay)) {
        error = "no numbers in play";
        return false;
    }
    for (int n : inPlay)
        out.InPlay[std::size_t(n)] = true;
    // A present seq key switches sequences on. The loop is skipped for "-", and rule indexes must
    // rise strictly, so no index appears twice.
    if (take("seq", v)) {
        out.SequencesOn = true;
        const std::vector<std::string_view> parts = Split(v, '/');
        for (std::size_t i = 0; v != "-" && i < parts.size(); ++i) {
            TRecordedRule r;
            if (!ReadRule(parts[i], r) || (!out.Rules.empty() && r.Index <= out.Rules.back().Index)) {
                error = "rule " + std::to_string(i + 1) + " of the selection sequence is damaged";
                return false;
            }
            out.Rules.push_back(std::move(r));
        }
    }
    // The do key is optional; when it is missing, no interventions are read.
    if (take("do", v) && !ReadInterventions(v, out.Interventions)) {
        error = "what was done to the pick is damaged";
        return false;
    }
    // std::map orders keys, so the alphabetically first leftover key is named, cut to 40
    // characters.
    if (!fields.empty()) {
        error = "unknown key \"" + std::string(fields.begin()->first.substr(0, 40)) + "\"";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Replays

bool PrepareReplay(TMachineModel &model, const TPickRecord &record, std::string &error,
                   const TMachineSettings &look)
{
    if (!record.Replayable) {
        error = record.Reason.empty() ? "the pick cannot be replayed" : record.Reason;
        return false;
    }
    // The settings are applied first; ReplayNextPick then sets the seed and interventions for the
    // next pick.
    model.Apply(record.Settings(look));
    model.ReplayNextPick(record.Seed, record.Interventions);
    return true;
}

TReplayResult ReplayPick(const TPickRecord &record)
{
    TReplayResult result;
    TMachineModel model;
    if (!PrepareReplay(model, record, result.Error))
        return result;
    // The run stops after MaxReplayFrames at most, and the callback keeps SelectBall events in the
    // order they come.
    model.RunPick(MaxReplayFrames, [&result](const TMachineEvent &e) {
        if (e.Kind == TMachineEvent::SelectBall)
            result.Numbers.push_back(e.Ball);
    });
    // A pick still running at the bound is stopped, so the frame count and the model's pick state
    // are final before being recorded again.
    if (model.Running())
        model.Stop();
    result.Frames = model.GetFrames();
    // The machine mends settings it cannot run with; a record whose pick
    // ran with other settings than it says was not made by this machine.
    TPickRecord ran = TPickRecord::FromModel(model);
    // Version and interventions are copied from the record, so the comparison tests what the
    // machine actually ran with: settings, seed, count, numbers in play, rules and the replayable
    // mark.
    ran.Version = record.Version;
    ran.Interventions = record.Interventions;
    if (!(ran == record)) {
        result.Error = "the machine cannot run with the settings it gives";
        return result;
    }
    result.Ok = true;
    return result;
}

// ---------------------------------------------------------------------------
// Verify lines

std::string VerifyLine(const TPickRecord &record, const std::vector<int> &numbers)
{
    // Adds the picked numbers in pick order, such as " got=12.3.40", or " got=-" when there are
    // none.
    return record.ToText() + " got=" + Dotted(numbers);
}

bool ParseVerifyLine(const std::string &line, TPickRecord &record, std::vector<int> &numbers, std::string &error)
{
    numbers.clear();
    // Pasted lines may come with spaces or a line break at either end.
    const std::size_t begin = line.find_first_not_of(" \t\r\n");
    const std::size_t end = line.find_last_not_of(" \t\r\n");
    const std::string trimmed = begin == std::string::npos ? std::string() : line.substr(begin, end - begin + 1);
    // rfind takes the last " got=", since the why reason before it may itself contain " got=".
    const std::size_t at = trimmed.rfind(" got=");
    if (at == std::string::npos) {
        error = "it has no numbers (\"got=\")";
        return false;
    }
    const std::string_view got = std::string_view(trimmed).substr(at + 5);
    if (got != "-")
        for (std::string_view part : Split(got, '.')) {
            int n = 0;
            // Each number runs from 0 to MaxBall, and there are at most MaxBall + 1 of them.
            // Repeats are allowed.
            if (!IntIn(part, 0, MaxBall, n) || numbers.size() >= std::size_t(MaxBall) + 1) {
                error = "its numbers are damaged";
                return false;
            }
            numbers.push_back(n);
        }
    // The record is everything before " got=", parsed as FromText text.
    return TPickRecord::FromText(trimmed.substr(0, at), record, error);
}

TVerifyResult Verify(const std::string &line)
{
    TVerifyResult r;
    TPickRecord record;
    if (!ParseVerifyLine(line, record, r.Claimed, r.Detail)) {
        r.Status = TVerifyResult::BadLine;
        return r;
    }
    r.LineVersion = record.Version;
    // A line from any other version is never replayed; it only gets the OtherVersion status.
    if (record.Version != RecordVersion()) {
        r.Status = TVerifyResult::OtherVersion;
        return r;
    }
    if (!record.Replayable) {
        r.Status = TVerifyResult::NotReplayable;
        r.Detail = record.Reason;
        return r;
    }
    // A replay that fails, including one whose machine mended the settings, is reported as a bad
    // line with the replay's error.
    const TReplayResult replay = ReplayPick(record);
    if (!replay.Ok) {
        r.Status = TVerifyResult::BadLine;
        r.Detail = replay.Error;
        return r;
    }
    r.Replayed = replay.Numbers;
    // The comparison is ordered, so the same numbers in another order give Differs.
    r.Status = r.Replayed == r.Claimed ? TVerifyResult::Matches : TVerifyResult::Differs;
    return r;
}

std::string TVerifyResult::Message() const
{
    switch (Status) {
    case Matches:
        return "matches";
    case Differs: {
        // Replayed {3,7} against claimed {3,8,9} adds "; ball 2 is 7, not 8, ball 3 is nothing,
        // not 9".
        std::string m = "does not match: the pick gives " + Dotted(Replayed) + ", the line says " + Dotted(Claimed);
        std::vector<std::string> places;
        for (std::size_t i = 0; i < std::max(Replayed.size(), Claimed.size()); ++i) {
            const std::string mine = i < Replayed.size() ? std::to_string(Replayed[i]) : "nothing";
            const std::string theirs = i < Claimed.size() ? std::to_string(Claimed[i]) : "nothing";
            if (mine != theirs)
                places.push_back("ball " + std::to_string(i + 1) + " is " + mine + ", not " + theirs);
        }
        for (std::size_t i = 0; i < places.size(); ++i)
            m += (i == 0 ? "; " : ", ") + places[i];
        return m;
    }
    case OtherVersion:
        return "made by version " + LineVersion + "; this is version " + RecordVersion() +
               ", which cannot check it";
    case NotReplayable:
        return "the pick cannot be replayed: " + Detail;
    case BadLine:
        break;
    }
    // Both BadLine and any value outside the enum end up here.
    return "not a verify line: " + Detail;
}
