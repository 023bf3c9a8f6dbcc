#pragma once
// The main window: the ball machine between the serving and the receiving
// ticket, the rack of picked balls below it, four chevron buttons and the
// status bar. It owns the preferences of the current profile and shows the
// pick session (core/pick/PickSession), which it drives with Go/Stop and the
// machine's and the rack's events: the log of picks and the clipboard copy
// are its own, every decision of the pick is the session's.
#include "core/pick/PickSession.h"

#include <QPointer>
#include <QTimer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class TAboutBox;
class TBallRack;
class BalloonHint;
class TfrmPicked;
class Tfrm_options;
class THtmlHelp;
class TLocaliser;
class TAnimationClock;
class TLotteryMachine;
class TMachineModel;
class TLotteryPrefs;
class TLotterySequence;
class TLotteryTicket;
class ChevronButton;
struct THistoryRow;
struct TReplayRun;

class Tfrm_lotora : public QWidget, private TPickView {
public:
    explicit Tfrm_lotora(QWidget *parent = nullptr);
    ~Tfrm_lotora() override;

    // The font families the window's text is drawn in, so start-up can load
    // them on a worker thread before the window is made.
    static QStringList FontFamilies();

    // The windows the main window opens; created after it at start-up.
    void SetWindows(Tfrm_options *options, TAboutBox *about, TfrmPicked *picked);

    // Fields.
    std::string GoCaption;
    std::string StopCaption;
    bool FlashOn = false;
    bool Activated = false;
    bool Muted = false;
    std::unique_ptr<TLotteryPrefs> Prefs;
    std::int32_t PickedRows = 0;
    // The pick in progress (made with Prefs in FormCreate).
    std::unique_ptr<TPickSession> Session;

    // Components.
    TLotteryTicket *ticket_serving = nullptr;
    // The machine: its model, its view and the clock that runs it.
    std::unique_ptr<TMachineModel> Machine;
    TLotteryMachine *machine_view = nullptr;
    TAnimationClock *Clock = nullptr;
    TBallRack *ball_rack = nullptr;
    TLotteryTicket *ticket_receiving = nullptr;
    ChevronButton *btn_about = nullptr;
    ChevronButton *btn_quit = nullptr;
    ChevronButton *btn_options = nullptr;
    ChevronButton *btn_go = nullptr;
    ChevronButton *btn_quick = nullptr;
    ChevronButton *btn_history = nullptr;
    ChevronButton *btn_fullscreen = nullptr;
    QLabel *pnl_status = nullptr;
    // Under the receiving ticket while the pick has a bonus pool: its marks.
    QLabel *bonus_legend = nullptr;
    QTimer timer_flasher;
    BalloonHint *BubbleHint1 = nullptr;
    TLocaliser *Localiser1 = nullptr;
    THtmlHelp *HtmlHelp1 = nullptr;

    // Operations.
    void ApplyPrefs();
    void PlaySound(const std::string &fileName) override;
    void AddPickedRow() override;
    std::string StatusText() const;
    void SetStatus(const std::string &text) override;
    // Shows the damage the last load of Prefs met, once per damage.
    void ReportDamage();

    // The whole layout drawn f times its designed size (bounds and fonts of
    // every control; the machine keeps its model in drum units), centred in
    // the window. Set from the window's size; tests set it directly.
    double LayoutScale() const { return layoutScale_; }
    void SetLayoutScale(double f);
    // The window's size at scale 1.
    QSize DesignSize() const { return designSize_; }
    // F11 and the full-screen button: full screen, or back to a window.
    void ToggleFullScreen();
    // The full-screen button's caption: how to leave full screen while in it.
    void ShowFullScreenCaption();

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void btn_goClick();
    // Quick pick: the run's picks at full speed, shown when done.
    void btn_quickClick();
    // Shows the history window (placed under this one the first time) and
    // brings it to the front.
    void btn_historyClick();
    // Puts the history window under this one (before it is shown).
    void PlacePickedWindow();
    void btn_aboutClick();
    void btn_optionsClick();
    void btn_quitClick();
    void timer_flasherTimer();
    void MachineBallDropped(int ball_num);
    void MachineBallReactivated(int ball_num);
    void MachineAllBallsDropped();
    void MachineSelectStart();
    void MachineBallEjected();
    void MachineSelectBall(int ball_num);
    void MachineSelectFinish();
    void MachineReleaseAngleChanged();
    void MachineSelectSequence(std::uint8_t seq_number, TLotterySequence *seq_obj);
    void MachineSequenceIncomplete();
    void RackClick();
    void RackAddingFinished();
    void RackSortingFinished();

    // The sounds asked for while not muted, oldest first, and the status
    // texts shown, oldest first (both kept to the last 200).
    std::vector<std::string> SoundsRequested;
    std::vector<std::string> StatusHistory;

    // ---- replays of logged picks (app/PickReplay.cpp)
    // Runs the row's pick again in the machine at the profile's pace,
    // animated like a pick, and logs nothing; it ends with the row's numbers
    // in the rack, and the status bar says whether they are the row's
    // (LastReplayVerdict). Stop ends it. False, with the reason translated,
    // when the row cannot be replayed or a pick is running.
    bool ReplayPick(const THistoryRow &row, std::string &reason);
    bool Replaying() const { return replay_ != nullptr; }
    std::string LastReplayVerdict;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // The flasher runs only while the window can be seen.
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    // Space or Return that no focused button took: Go/Stop.
    void keyPressEvent(QKeyEvent *e) override;

private:
    // What the pick session asks of the window.
    void StartPicking(bool warmUp) override;
    void StopPicking() override;
    void StopRack() override;
    void SortRack() override;
    void ShowMessage(const std::string &text) override;
    void CopyToClipboard(const std::string &text) override;
    void SelectNow() override;
    bool MachineRunning() const override;
    bool RackAdding() const override;
    bool RackStill() const override;
    // Opens the window inside its screen's available area: the layout may
    // shrink below its designed size where the screen is too small for it.
    void FitIntoScreen();
    QSize SmallestSize() const;
    double minLayoutScale_ = 1.0;
    void MakeBonusLegend();
    void PlaceBonusLegend();
    // Runs the quick picks the session asks for, one after another.
    void RunQuickPicks();
    // The Go button flashes while idle (on), and only while the window is
    // shown and not minimised.
    void SetFlashing(bool on);
    bool flashing_ = false;

    Tfrm_options *options_ = nullptr;
    TAboutBox *about_ = nullptr;
    TfrmPicked *picked_ = nullptr;
    bool destroyed_ = false;
    // Quit met settings that were never loaded (said once).
    bool toldUnloadedSave_ = false;
    // A quick pick is set up and waits to be run.
    bool quickDue_ = false;
    std::string reportedDamage_;
    std::pair<int, int> reportedTubes_{0, 0};

    // A control's place and font size at scale 1.
    struct TDesignPlace {
        QPointer<QWidget> Widget;
        QRect Rect;
        int FontPixels = 0;
    };
    QRect DesignRect(QWidget *w);
    void SetDesignRect(QWidget *w, const QRect &r);
    void PlaceScaled();
    TDesignPlace &Design(QWidget *w);
    std::vector<TDesignPlace> design_;
    QSize designSize_{718, 376};
    double layoutScale_ = 1.0;

    // The replay running, and the last replay's session and profile, kept
    // until the next pick (its marks stay on the tickets until then).
    void StartReplayedPick();
    void EndReplay();
    void ForgetReplay();
    std::unique_ptr<TReplayRun> replay_;
    std::unique_ptr<TLotteryPrefs> retiredPrefs_;
    std::unique_ptr<TPickSession> retiredSession_;
};
