#pragma once
// The picked-numbers window: one row of balls per completed pick, the groups
// of a pick (its main and bonus numbers) parted by a "+" cell. With a kept
// history (SetHistory) it shows the picks of earlier runs first and adds
// every new pick to the history file. Its tabs: the balls; the history as a
// table (date and time, profile, numbers, hits against the entered draws;
// Delete takes the selected rows out after asking); the entered draws; the
// statistics of the current profile. Below them the button row (AddButton):
// "Save as CSV...", "Copy" (the history as CSV), "Enter draw...", "Delete"
// and "Clear" (which asks first). A double click on the grid copies its rows
// as text.
#include <QWidget>

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QLabel;
class TballGrid;
class TCountChart;
class TDrawHistory;
class THistoryTable;
struct TPickPool;
class TLocaliser;
class TPickHistory;
struct THistoryRow;

class TfrmPicked : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPicked(QWidget *Owner = nullptr);
    ~TfrmPicked() override;

    static constexpr int DesignWidth = 544;
    static constexpr int DesignHeight = 172;
    // The cell that stands between two groups of a pick.
    static constexpr const char *GroupMark = "+";

    TballGrid *ballGrid1 = nullptr;
    QPushButton *btn_save_csv = nullptr;
    QPushButton *btn_copy = nullptr;
    QPushButton *btn_clear = nullptr;
    QPushButton *btn_enter_draw = nullptr;
    QPushButton *btn_delete = nullptr;
    QPushButton *btn_remove_draw = nullptr;
    QTabWidget *tabs = nullptr;
    THistoryTable *tbl_history = nullptr;
    QListWidget *lst_draws = nullptr;
    QWidget *pnl_statistics = nullptr;
    QLabel *lbl_unseen = nullptr;
    QLabel *lbl_evenness = nullptr;
    std::vector<TCountChart *> Charts; // one per pool of the current profile
    TLocaliser *Localiser1 = nullptr;

    // Adds a button to the row under the tabs, before the stretch that
    // keeps "Clear" at the right; its caption goes through the translator.
    QPushButton *AddButton(const char *Name, const char *Caption, std::function<void()> OnClick);

    // The current profile and its pools, for the draws and the statistics.
    // The main window sets them; without them the draws and the statistics
    // have nothing to work on.
    std::function<std::string()> CurrentProfile;
    std::function<std::vector<TPickPool>()> CurrentPools;

    // Shows the window (placed by the caller) and brings it to the front.
    void ShowOnDemand();
    // The entered draws (read beside the history by SetHistory).
    TDrawHistory *Draws() const { return draws_.get(); }
    // Shows the history, the draws and the statistics again.
    void Refresh();
    // Asks first (default No); then takes the selected history rows out.
    void btn_deleteClick();
    // Opens the draw dialog; an accepted draw is added to the draws file.
    void btn_enter_drawClick();
    // Asks first (default No); then takes the selected draw out.
    void btn_remove_drawClick();
    // Puts text on the clipboard as CSV and as plain text.
    static void CopyCsv(const std::string &Text);

    // Written only: switches the grid between plain and rendered balls.
    void SetRendered(bool Value);

    // Takes the history file: reads it (a damaged or foreign file is set
    // aside, and that is said once), shows its rows, and keeps every pick
    // added from now on in it.
    void SetHistory(std::unique_ptr<TPickHistory> History);
    TPickHistory *History() const { return history_.get(); }

    // Adds a pick as the grid's last row (and to the history): the numbers
    // in slot order, parted into their groups; the row has at least Slots
    // number cells (empty past the numbers). Replay: the pick's record, kept
    // with its row so that the pick can be replayed and verified.
    void AddPick(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, const std::string &Profile,
                 int Slots = 0, const std::string &Replay = {});
    // The rows in use (the grid keeps one empty row before the first pick).
    int ShownRows() const { return shownRows_; }

    // The text a double click puts on the clipboard: the heading, an empty
    // line, then one line per grid row with its cells joined by "," and its
    // groups by " + ".
    QString PickedText() const;
    // Copies PickedText to the clipboard and tells the user so.
    void ballGrid1DblClick(TballGrid *Sender);
    void btn_copyClick();
    // Asks where (ChooseSavePath), then writes the whole history there.
    void btn_save_csvClick();
    // Asks first; then empties the grid and the history file.
    void btn_clearClick();

    // The file name the save dialog gives; "" when cancelled. Tests replace it.
    std::function<std::string()> ChooseSavePath;

    // ---- the picks' records (app/PickedRecords.cpp): "Replay", "Verify...",
    // "Copy verify line" and "Print..." for the selected rows.
    QPushButton *btn_replay = nullptr;
    QPushButton *btn_verify = nullptr;
    QPushButton *btn_copy_verify = nullptr;
    QPushButton *btn_print = nullptr;
    // Replays a row in the main window; false with the reason, translated.
    std::function<bool(const THistoryRow &, std::string &)> OnReplay;
    // The history row a grid row shows; nullptr for none (no history, or
    // the grid and the history parted when a row could not be logged).
    const THistoryRow *RowAt(int GridRow) const;
    // The view whose rows the record buttons act on: the history table
    // while its tab is shown, else the ball grid (both show the history's
    // rows in its order).
    const QTableWidget *ChosenView() const;
    // The history rows of the selected rows of that view, top first; all
    // rows when none is selected and AllWhenNone.
    std::vector<THistoryRow> SelectedRows(bool AllWhenNone) const;
    // Enables Replay and Copy verify line for the current row, or disables
    // them with the reason as their hint.
    void UpdateRecordButtons();
    void btn_replayClick();
    void btn_verifyClick();
    void btn_copy_verifyClick();
    // The print preview of the selected rows' tickets (all when none is
    // selected), and the same saved as a PDF file (ChoosePdfPath asks where).
    void PrintPreview();
    void SaveAsPdf();
    std::function<std::string()> ChoosePdfPath;

private:
    void MakeRecordButtons(QHBoxLayout *Bar);

    void ShowRow(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, int Slots = 0);
    // The rows of the kept history, shown before any pick of this run.
    void ShowRows(const std::deque<THistoryRow> &Rows);
    // The cells of a pick's row, and the columns it takes (Columns).
    static QStringList RowCells(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, int Slots,
                                int &Columns);

    void RefreshStatistics();

    std::unique_ptr<TPickHistory> history_;
    std::unique_ptr<TDrawHistory> draws_;
    QHBoxLayout *buttonRow_ = nullptr;
    int buttonsBeforeStretch_ = 0;
    QVBoxLayout *chartsLayout_ = nullptr;
    int shownRows_ = 0;
    bool toldAppendFailure_ = false;
};
