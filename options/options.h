#pragma once
// The options dialog: edits a profile of its own and saves it to the settings
// file. Three pages ("Selection", "Options", "Sequences") above a bottom bar
// with "Use sequences", "Revert", "Cancel" and "OK".
//
// The dialog never touches the main window's preferences; the two meet only
// through the settings file. The main window shows the dialog with Execute()
// and, once it returns, loads the file's current profile again (always: the
// "Profile" button may have saved and made another profile current even when
// the dialog is then cancelled), unless the dialog's save failed (SaveFailed):
// then it takes the dialog's Prefs, so the user's values stay in the session.
//
// Every control carries its component name as its objectName, so the form
// localiser pairs labels with their controls and tests find them by name.
#include <QDialog>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;
class TLocaliser;
class TLotterySequence;
class TLotteryPrefs;
class TLotteryTicket;
class ChevronButton;
class TrackBar;

// "#tubes# input tubes do not fit across the drum with ball size #radius#",
// translated (the dialog and the main window say it the same way).
std::string TubesWontFitText(int tubes, int ballRadius);

class Tfrm_options : public QDialog {
public:
    // The most balls a pick (and a sequence rule) can be set to here.
    static constexpr int MaxPickCount = 20;

    explicit Tfrm_options(QWidget *parent = nullptr);
    ~Tfrm_options() override;

    // Shows the dialog modally and returns when it is closed: QDialog::Accepted
    // after "OK", QDialog::Rejected after "Cancel" or the close box. Whatever
    // the result, the caller reloads the file's current profile afterwards.
    int Execute();

    // ---- the page control and its pages
    QTabWidget *pages = nullptr;
    // Holds the pages where the screen is too small for the dialog.
    QScrollArea *page_scroll_ = nullptr;
    // The dialog's size with every page in sight.
    QSize fullSize_;
    void FitIntoScreen();
    QWidget *tab_selection = nullptr;
    QWidget *tab_options = nullptr;
    QWidget *tab_sequences = nullptr;

    // ---- "Selection" page
    TLotteryTicket *ticket_selection = nullptr;
    TrackBar *track_upto = nullptr;
    QLabel *lbl_no = nullptr;
    ChevronButton *btn_evens = nullptr;
    ChevronButton *btn_odds = nullptr;
    QLineEdit *txt_num = nullptr;
    ChevronButton *btn_min = nullptr;
    ChevronButton *btn_max = nullptr;
    QLabel *lbl_select = nullptr;
    TrackBar *track_select = nullptr;
    QLabel *lbl_select_numbers = nullptr; // the unnamed "Numbers" label
    QLabel *lbl_tickets = nullptr;
    TrackBar *track_tickets = nullptr; // rows one Go picks
    QCheckBox *chk_include_zero = nullptr;
    QLabel *lbl_ticket_columns = nullptr;
    TrackBar *track_ticket_columns = nullptr;
    QLabel *lbl_anim_interval = nullptr;
    TrackBar *track_anim_interval = nullptr;
    QLabel *lbl_ball_size = nullptr;
    TrackBar *track_ball_size = nullptr;
    QLabel *lbl_gap_after_selection = nullptr;
    TrackBar *track_gap_after_selection = nullptr;
    QLabel *lbl_pick_window = nullptr;
    TrackBar *track_pick_window = nullptr;
    QLabel *lbl_gravity = nullptr;
    TrackBar *track_gravity = nullptr;
    ChevronButton *btn_all = nullptr;
    QWidget *pnl_profile = nullptr;
    ChevronButton *btn_save_prefs = nullptr;
    QComboBox *lst_profiles = nullptr;
    // "New from game...": its menu lists the game formats (GamePresets).
    ChevronButton *btn_new_game = nullptr;
    QMenu *mnu_games = nullptr;
    QCheckBox *chk_pick_when_dropped = nullptr;

    // ---- "Options" page
    QCheckBox *chk_sorted = nullptr;
    QCheckBox *chk_random_kick = nullptr;
    QCheckBox *chk_randomness = nullptr;
    QCheckBox *chk_rendered = nullptr;
    QCheckBox *chk_keep_picking = nullptr;
    QCheckBox *chk_mute = nullptr;
    QLabel *lbl_language = nullptr;
    QComboBox *lst_language = nullptr;
    TrackBar *track_machine_columns = nullptr;
    QLabel *lbl_machine_cols = nullptr;
    QCheckBox *chk_remove_picked_balls = nullptr;
    QCheckBox *chk_show_numbers = nullptr;
    QCheckBox *chk_backdrop = nullptr;
    QLineEdit *txt_bg_folder = nullptr;
    ChevronButton *btn_img_folder = nullptr;
    QLabel *lbl_image_speed = nullptr;
    TrackBar *track_image_speed = nullptr;
    QLabel *lbl_dropstyle = nullptr;
    QComboBox *lst_dropstyle = nullptr;
    QLabel *lbl_pace = nullptr;
    QComboBox *lst_pace = nullptr; // x1, x2, x4, x8: physics steps a frame

    // ---- "Sequences" page
    QComboBox *lst_how_many = nullptr;
    QLabel *lbl_how_many = nullptr;
    QComboBox *lstType = nullptr;
    QLabel *lbl_lstType = nullptr;
    QCheckBox *chk_seq_Reuse = nullptr;
    QLabel *lbl_chk_seq_Reuse = nullptr;
    QCheckBox *chk_seq_sort = nullptr;
    QLabel *lbl_chk_seq_sort = nullptr;
    // The rule picks only its own numbers.
    QCheckBox *chk_seq_own_balls = nullptr;
    QLineEdit *txt_seq_name = nullptr;
    QLabel *lbl_txt_seq_name = nullptr;
    TLotteryTicket *ticket_sequences = nullptr;
    QLabel *lbl_copyseq = nullptr;
    QPushButton *btn_replace = nullptr;
    QPushButton *btn_add_rule = nullptr;
    QListWidget *lst_rules = nullptr;
    QPushButton *btnDelete = nullptr;

    // ---- bottom bar
    QWidget *pnl_bottom = nullptr;
    QCheckBox *chk_sequences = nullptr;
    ChevronButton *btn_reset = nullptr;
    ChevronButton *btn_cancel = nullptr;
    ChevronButton *btn_ok = nullptr;

    TLocaliser *Localiser1 = nullptr;

    // True from the end of FillControls until the next FillControls starts or
    // the dialog closes.
    bool Populated = false;
    // The dialog's own preferences.
    std::unique_ptr<TLotteryPrefs> Prefs;

    // The width of the main window's drum: the input tubes of one ball
    // size each (tubes x 2 x ball size) must fit across it.
    int DrumWidth = 281;
    // The last save of this showing failed (it was reported): the settings
    // file holds older values than the dialog's Prefs.
    bool SaveFailed = false;

    // The colour depth of the display, in bits per pixel; the platform's by
    // default. Tests put a display of another depth in its place.
    std::function<int()> ColourDepth;

    // Preferences into the controls, and back (the latter also saves).
    void FillControls();
    // Copies the controls into Prefs and saves them under the profile name in
    // lst_profiles. A name the settings file cannot hold, or more input tubes
    // than fit across the drum with the chosen ball size, is refused with a
    // message and nothing is changed; returns false then. A save that fails
    // is reported (once) and sets SaveFailed; the values stay in Prefs.
    bool ApplyControls();

    // A profile name the settings file can hold as a key and inside section
    // names.
    static bool IsValidProfileName(const std::string &name);

    // The form's events and the controls' handlers, public so that tests run
    // them as the controls would.
    void FormActivate();
    void btn_okClick();
    void btn_cancelClick();
    void btn_resetClick();
    void btn_save_prefsClick();
    void btn_new_gameClick();
    // Makes a new profile (with its sequences) of the game format at index
    // in GamePresets, from the profile shown, and shows it: the name is the
    // format's, numbered when a profile of that name exists.
    void NewFromGame(int index);
    void lst_profilesSelect();
    void chk_sequencesClick();
    void chk_randomnessClick();
    void ticket_selectionClick(int number, bool bonus);
    void btn_evensClick();
    void btn_oddsClick();
    void btn_minClick();
    void btn_maxClick();
    void btn_allClick();
    void track_selectChange();
    void track_uptoChange();
    void track_ticket_columnsChange();
    void track_gap_after_selectionChange();
    void track_pick_windowChange();
    void chk_include_zeroClick();
    void chk_renderedClick();
    void btn_img_folderClick();
    void lst_languageSelect();
    void lstTypeChange();
    void lst_rulesClick();
    void btnAddClick();
    void btn_replaceClick();
    void btnDeleteClick();

    // The directory dialog of the folder button: start folder in, chosen
    // folder out ("" when cancelled). Tests answer it themselves.
    std::function<std::string(const std::string &start)> ChooseFolder;

protected:
    bool event(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void BuildSelectionPage();
    void BuildOptionsPage();
    void BuildSequencesPage();
    void BuildBottomBar();
    void WireEvents();
    void FillRules();
    // A rule's line in lst_rules: "name - 3 random".
    static QString RuleLine(const TLotterySequence &rule);
    void FillLanguages();
    void AddOrReplaceRule(bool replace);
    // The selected line of lst_rules, -1 when none.
    int SelectedLine() const;
    void SetNotInPlay(int from, int to, int step);
    // Runs a message box of the dialog's own; the activation that follows its
    // closing does not refill the controls.
    void Info(const std::string &text);

    // The controls are filled once per showing, at its first activation.
    bool activatedThisShowing_ = false;
};
