// The history file's form with one column per number: what a spreadsheet
// sees, what reads back, the earlier form read and moved aside, removal.
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class StorageHistory : public ::testing::Test {
protected:
    StorageTempDir dir_;
    std::string history_ = dir_.File("lotorahistory.csv");

    static THistoryRow Row(const std::string &date, const std::string &profile, std::vector<int> numbers,
                           std::vector<int> sizes, std::string replay = "")
    {
        THistoryRow row = MakeHistoryRow(profile, numbers, sizes);
        row.Date = date;
        row.Time = "10:00:00";
        row.Replay = std::move(replay);
        return row;
    }
    static void ExpectSame(const std::deque<THistoryRow> &got, const std::vector<THistoryRow> &want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].Date, want[i].Date);
            EXPECT_EQ(got[i].Time, want[i].Time);
            EXPECT_EQ(got[i].Profile, want[i].Profile);
            EXPECT_EQ(got[i].Numbers, want[i].Numbers);
            EXPECT_EQ(got[i].GroupSizes, want[i].GroupSizes);
            EXPECT_EQ(got[i].Replay, want[i].Replay);
        }
    }
};

TEST_F(StorageHistory, EveryNumberInAColumnOfItsGroupAndBack)
{
    const std::string replay(TPickHistory::MaxReplayBytes - 10, 'q');
    const std::vector<THistoryRow> rows = {
        Row("2026-12-01", "6 of 49", {9, 1, 30, 12, 40, 2}, {6}, "v1;seed=7,\"x\""),
        Row("2026-12-02", "5 of 50 + 2 of 12", {45, 3, 38, 17, 22, 11, 4}, {5, 2}),
        Row("2026-12-03", "three pools", {1, 2, 3, 4}, {2, 1, 1}, replay),
        Row("2026-12-04", "6 of 49", {0, 200}, {2}),
    };
    TPickHistory history(history_);
    history.Load();
    for (const THistoryRow &row : rows)
        ASSERT_TRUE(history.Append(row));

    // The live file: heading sized for its first row; wider rows unpadded.
    const std::string file = ReadFileBytes(history_);
    EXPECT_EQ(file.rfind("Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,n6\r\n", 0), 0u);
    EXPECT_NE(file.find("2026-12-01,10:00:00,6 of 49,6,\"v1;seed=7,\"\"x\"\"\",9,1,30,12,40,2\r\n"), std::string::npos);
    EXPECT_NE(file.find("2026-12-02,10:00:00,5 of 50 + 2 of 12,5+2,,45,3,38,17,22,11,4\r\n"), std::string::npos);
    EXPECT_NE(file.find("2026-12-04,10:00:00,6 of 49,2,,0,200,,,,\r\n"), std::string::npos);

    TPickHistory again(history_);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ExpectSame(again.Rows(), rows);

    // Save as and the clipboard text: sized for the widest group of each
    // kind, every b1 under "b1", every row as wide as the heading.
    const std::string expected = "Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,n6,b1,b2,c1\r\n"
                                 "2026-12-01,10:00:00,6 of 49,6,\"v1;seed=7,\"\"x\"\"\",9,1,30,12,40,2,,,\r\n"
                                 "2026-12-02,10:00:00,5 of 50 + 2 of 12,5+2,,45,3,38,17,22,,11,4,\r\n"
                                 "2026-12-03,10:00:00,three pools,2+1+1," +
                                 replay +
                                 ",1,2,,,,,3,,4\r\n"
                                 "2026-12-04,10:00:00,6 of 49,2,,0,200,,,,,,,\r\n";
    EXPECT_EQ(again.CsvText(), expected);
    const std::string saved = dir_.File("saved.csv");
    ASSERT_TRUE(again.SaveAs(saved));
    EXPECT_EQ(ReadFileBytes(saved), expected);
    TPickHistory copy(saved);
    copy.Load();
    EXPECT_TRUE(copy.Problem.Empty()) << copy.Problem.Detail;
    ExpectSame(copy.Rows(), rows);

    // After Clear the heading alone is left; the next row sizes it again.
    ASSERT_TRUE(again.Clear());
    ASSERT_TRUE(again.Append(rows[1]));
    EXPECT_EQ(ReadFileBytes(history_), "Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,b1,b2\r\n"
                                       "2026-12-02,10:00:00,5 of 50 + 2 of 12,5+2,,45,3,38,17,22,11,4\r\n");
}

// A row that would not read back is never written: the file would look
// damaged and be set aside at the next start.
TEST_F(StorageHistory, RowsThatWouldNotReadBackAreRefused)
{
    TPickHistory history(history_);
    history.Load();
    ASSERT_TRUE(history.Append(Row("2026-12-01", "uk", {1, 2}, {2}, std::string(TPickHistory::MaxReplayBytes, 'r'))));
    const std::string before = ReadFileBytes(history_);
    THistoryRow sizesDisagree = Row("2026-12-01", "uk", {1, 2}, {2});
    sizesDisagree.GroupSizes = {1};
    struct Case {
        const char *what;
        THistoryRow row;
    } cases[] = {
        {"replay too long", Row("2026-12-01", "uk", {1, 2}, {2}, std::string(TPickHistory::MaxReplayBytes + 1, 'r'))},
        {"profile too long", Row("2026-12-01", std::string(TPickHistory::MaxProfileBytes + 1, 'p'), {1, 2}, {2})},
        {"number past 200", Row("2026-12-01", "uk", {1, 201}, {2})},
        {"no numbers", Row("2026-12-01", "uk", {}, {})},
        {"sizes that do not add up", sizesDisagree},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(history.Append(c.row));
        EXPECT_EQ(ReadFileBytes(history_), before);
        EXPECT_EQ(history.Rows().size(), 1u);
    }
    TPickHistory again(history_);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ASSERT_EQ(again.Rows().size(), 1u);
    EXPECT_EQ(again.Rows()[0].Replay.size(), TPickHistory::MaxReplayBytes);
}

// A file as the program wrote it before (all numbers in one cell) loads
// unchanged; the first append moves it aside whole under a dated name and
// starts a file of the new form with the kept rows: nothing is lost, and a
// file never holds both forms.
TEST_F(StorageHistory, EarlierFormIsReadThenMovedAsideWhole)
{
    const std::string earlier = "Date,Time,Profile,Numbers,Sorted\r\n"
                                "2026-12-16,22:40:05,uk,\"45, 3, 38, 17, 22 + 11, 4\",\"3, 17, 22, 38, 45 + 4, 11\"\r\n"
                                "2026-12-16,22:41:00,\"a, b\",\"13, 7, 48\",\"7, 13, 48\"\r\n";
    WriteFileBytes(history_, earlier);
    TPickHistory history(history_);
    history.Load();
    EXPECT_TRUE(history.Problem.Empty()) << history.Problem.Detail;
    const std::vector<THistoryRow> read = {Row("2026-12-16", "uk", {45, 3, 38, 17, 22, 11, 4}, {5, 2}),
                                           Row("2026-12-16", "a, b", {13, 7, 48}, {3})};
    std::vector<THistoryRow> want = read;
    want[0].Time = "22:40:05";
    want[1].Time = "22:41:00";
    ExpectSame(history.Rows(), want);
    EXPECT_EQ(ReadFileBytes(history_), earlier) << "reading changes nothing";

    const THistoryRow next = Row("2026-12-17", "uk", {1, 2, 3, 4, 5, 6, 7}, {5, 2});
    ASSERT_TRUE(history.Append(next));
    ASSERT_FALSE(history.RotatedTo.empty());
    EXPECT_EQ(ReadFileBytes(history.RotatedTo), earlier) << "moved aside whole";
    EXPECT_EQ(ReadFileBytes(history_),
              "Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,b1,b2\r\n"
              "2026-12-16,22:40:05,uk,5+2,,45,3,38,17,22,11,4\r\n"
              "2026-12-16,22:41:00,\"a, b\",3,,13,7,48,,,,\r\n"
              "2026-12-17,10:00:00,uk,5+2,,1,2,3,4,5,6,7\r\n");
    want.push_back(next);
    TPickHistory again(history_);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ExpectSame(again.Rows(), want);
    // Appends to the new file stay in place.
    ASSERT_TRUE(again.Append(next));
    EXPECT_TRUE(again.RotatedTo.empty());

    // Save as of an earlier-form file writes the new form.
    WriteFileBytes(history_, earlier);
    TPickHistory old(history_);
    old.Load();
    ASSERT_TRUE(old.SaveAs(dir_.File("saved.csv")));
    TPickHistory saved(dir_.File("saved.csv"));
    saved.Load();
    EXPECT_EQ(ReadFileBytes(dir_.File("saved.csv")).rfind("Date,Time,Profile,Groups,Replay,n1,", 0), 0u);
    ExpectSame(saved.Rows(), {want[0], want[1]});
}

// Rows chosen in the window go from the file too; the rows the file holds
// beyond the kept ones stay; a file changed by someone else is not touched.
TEST_F(StorageHistory, RemoveTakesChosenRowsOutOfTheFile)
{
    std::vector<THistoryRow> all;
    std::string text = CsvLine(TPickHistory::Heading({2}));
    for (int i = 0; i < int(TPickHistory::MaxKeptRows) + 3; ++i) {
        all.push_back(Row("2026-12-01", "uk", {i % 200, 1 + i % 7}, {2}));
        text += TPickHistory::RowLine(all.back(), {2});
    }
    WriteFileBytes(history_, text);
    TPickHistory history(history_);
    history.Load();
    ASSERT_EQ(history.Rows().size(), TPickHistory::MaxKeptRows);
    EXPECT_FALSE(history.Remove({TPickHistory::MaxKeptRows}));
    ASSERT_TRUE(history.Remove({5, 0, 5, TPickHistory::MaxKeptRows - 1}));
    // Kept index i is file row i + 3.
    all.erase(all.begin() + long(TPickHistory::MaxKeptRows) + 2);
    all.erase(all.begin() + 8);
    all.erase(all.begin() + 3);
    ASSERT_EQ(history.Rows().size(), TPickHistory::MaxKeptRows - 3);
    ExpectSame(history.Rows(), std::vector<THistoryRow>(all.end() - long(history.Rows().size()), all.end()));

    std::string after = CsvLine(TPickHistory::Heading({2}));
    for (const THistoryRow &row : all)
        after += TPickHistory::RowLine(row, {2});
    EXPECT_EQ(ReadFileBytes(history_), after);

    // Someone else cut the file short: the kept rows are no longer its end.
    const std::string changed = CsvLine(TPickHistory::Heading()) + TPickHistory::RowLine(all[0]);
    WriteFileBytes(history_, changed);
    EXPECT_FALSE(history.Remove({0}));
    EXPECT_EQ(ReadFileBytes(history_), changed);
    EXPECT_EQ(history.Rows().size(), TPickHistory::MaxKeptRows - 3);
}

} // namespace
