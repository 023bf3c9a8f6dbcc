// Makes the printed page of the documentation: three real picks (two of the
// built-in 6 of 49, one of the simulator's "5 of 50 + 2 of 12" profile, each
// with its seed), printed as tickets to a PDF file, which pdftoppm turns
// into the picture (tools/ticket_shots.sh).
//
//   ticket_shots <file.pdf>      (run from the build folder, offscreen is fine)
#include "app/TicketPrinter.h"
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"
#include "core/pick/PickRecord.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One pick of prefs' machine from seed, as the window logs it.
THistoryRow Pick(TLotteryPrefs &prefs, std::uint64_t seed, const char *date, const char *time)
{
    TMachineModel m;
    m.Apply(MainWindowMachine.WithPrefs(prefs));
    m.SeedNextPick(seed);
    std::vector<int> numbers;
    m.RunPick(MaxReplayFrames, [&numbers](const TMachineEvent &e) {
        if (e.Kind == TMachineEvent::SelectBall)
            numbers.push_back(e.Ball);
    });
    THistoryRow row = MakeHistoryRow(prefs.ProfileName, numbers, PickGroupSizes(prefs, int(numbers.size())));
    row.Date = date;
    row.Time = time;
    row.Replay = TPickRecord::FromModel(m).ToText();
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ticket_shots <file.pdf>\n");
        return 2;
    }
    TLotteryPrefs plain("/nonexistent/lotoraprefs.ini");
    plain.Load("uk");
    TLotteryPrefs bonus(LOTORA_SOURCE_DIR "/sim/profiles/five-of-fifty-plus-two-of-twelve.ini");
    bonus.Load(bonus.GetCurrentProfileName());
    const std::vector<THistoryRow> rows = {
        Pick(plain, 1, "2026-12-17", "19:02:11"),
        Pick(plain, 2, "2026-12-17", "19:02:40"),
        Pick(bonus, 3, "2026-12-17", "19:05:03"),
    };
    const std::vector<TPrintedTicket> tickets = TicketsOfRows(rows);
    for (const TPrintedTicket &t : tickets)
        if (t.VerifyLine.empty()) {
            std::fprintf(stderr, "ticket_shots: a pick has no verify line: %s\n", t.Note.c_str());
            return 1;
        }
    if (!SaveTicketsAsPdf(QString::fromLocal8Bit(argv[1]), tickets)) {
        std::fprintf(stderr, "ticket_shots: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
