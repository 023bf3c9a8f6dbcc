/*
 * Holds the options dialog: the constructor lays out three pages (Selection, Options, Sequences)
 * and a bottom bar at fixed positions, wires every handler through Guarded, translates and
 * re-aligns the form, then loads the preferences into Prefs. Data runs one way at a time between
 * Prefs and the controls. FillControls copies Prefs into the controls once per showing, on the
 * first activation. ApplyControls checks the controls, copies them back and saves the profile,
 * recording a failed save in SaveFailed. Sequence rules are edited straight in Prefs->Sequences,
 * and each line of lst_rules stands for one non-nil rule in list order. Populated is false while
 * controls are being filled, so handlers that ask the user stay quiet.
 */
#include "options/options.h"
#include "options/GameMenu.h"
#include "core/machine/MachineSettings.h"
#include "core/storage/GamePresets.h"

#include "controls/TrackBar.h"
#include "controls/ChevronButton.h"
#include "display/Ticket.h"
#include "help/HtmlHelp.h"
#include "desktop/Desktop.h"
#include "lang/Localiser.h"
#include "core/lang/language.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ScreenFit.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Height of the bottom bar: BuildBottomBar gives pnl_bottom 31 pixels at y 519, and the pages take
// the other 519 of the form's 550.
constexpr int kBottomBarHeight = 31;

// The drop order's hint, and the one it shows while randomness decides the
// order.
constexpr const char *DropOrderHint = "control how the balls are released";
// Shown by chk_randomnessClick through Tr, so the hint is translated when the box is toggled, not
// when the form is built.
constexpr const char *DropOrderRandomHint =
    "balls drop in a new random order while randomness is on, so that every number has the same chance";

// Both conversions use UTF-8, the encoding of the preferences, the translator and the profile
// names.
QString Q(const std::string &s) { return QString::fromStdString(s); }
std::string S(const QString &s) { return s.toStdString(); }

// A plain Qt control of the form, placed by its stored bounds.
template <class W>
W *Place(W *w, const char *name, int x, int y, int width, int height)
{
    // Returns the same pointer with its own type, so callers can store it straight into a typed
    // member.
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const char *caption, int x, int y)
{
    // Only the position is given; adjustSize makes the label as big as its caption, which the
    // localiser may later widen.
    auto *l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A check box drawn as a full-width coloured bar.
QCheckBox *MakeBar(QWidget *parent, const char *name, const char *caption, const char *hint,
                   int y, QColor colour)
{
    // From x 8 and 518 wide, the bar ends 16 pixels before the 542-pixel form. The constructor
    // looks for the fullWidth property to keep these bars stretched to the right edge.
    // autoFillBackground is needed so that the palette's Window colour is painted at all.
    auto *c = Place(new QCheckBox(QString::fromUtf8(caption), parent), name, 8, y, 518, 22);
    c->setToolTip(QString::fromUtf8(hint));
    c->setProperty("fullWidth", true);
    c->setAutoFillBackground(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    c->setPalette(p);
    return c;
}

// The value is printed on the bar, so the sliders need no separate value labels.
TrackBar *MakeTrack(QWidget *parent, const char *name, int min, int max, int x, int y, int width, int height)
{
    auto *t = new TrackBar(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->SetMax(max);
    t->SetMin(min);
    t->SetShowValue(true);
    t->setGeometry(x, y, width, height);
    return t;
}

ChevronButton *MakeButton(QWidget *parent, const char *name, const char *caption, const char *hint,
                          int x, int y, int width, int height, const QColor &colour)
{
    // The font is set after the button is made, so every chevron button of the form gets the same
    // font as the dialog itself.
    ChevronButton *b = MakeChevronButton(parent, name, caption, hint, x, y, width, height, colour);
    // The form's font (Arial, 13 pixels high).
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    b->setFont(font);
    return b;
}

// A text of the program through the translator.
std::string Tr(const char *text) { return Translate(std::string(text)); }

// Sets the check box; its toggled handler runs when the state changes.
void Check(QCheckBox *c, bool on) { c->setChecked(on); }

// Whole part of a stored real, kept within the int range (a damaged file may
// hold anything the float reader accepts).
int WholePart(double v)
{
    // NaN is mapped to 0 first because it compares false with both bounds. Converting a double
    // outside the int range to int is undefined, so the bounds are checked before the cast.
    // Example: 3.79 becomes 3 and -0.5 becomes 0, as trunc rounds toward zero.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(std::trunc(v));
}

// Reads a whole number the way the dialog's edits do: optional blanks around
// an optionally signed run of decimal digits.
bool ReadWholeNumber(const QString &text, int &n)
{
    // toInt with base 10 sets ok to false on any other character. Example: " 12 " reads as 12,
    // while "12a" or an empty text fails and leaves n at 0.
    bool ok = false;
    n = text.trimmed().toInt(&ok, 10);
    return ok;
}

// The bounds a stored 32-bit value gets before a ticket property of a
// narrower type takes it.
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

} // namespace

// ---------------------------------------------------------------------------
// Construction

Tfrm_options::Tfrm_options(QWidget *parent) : QDialog(parent)
{
    // The constructor builds every control before it translates, and it loads Prefs only once the
    // form has its final size.
    setObjectName(QStringLiteral("frm_options"));
    setWindowTitle(QStringLiteral("Lotora Options"));
    // The dialog gets a title and a close button but no resize or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    // The form's designed size. The page control's 519 and the bar's 31 add up to this 550.
    resize(542, 550);
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    SetHelpContext(this, 100);

    // Both are function members, so the rendered-balls check and the folder button can be given
    // other behaviour. ChooseFolder returns an empty string when the directory dialog is
    // cancelled.
    ColourDepth = [] { return ScreenColorDepth(); };
    ChooseFolder = [this](const std::string &start) {
        return S(QFileDialog::getExistingDirectory(this, QString(), Q(start),
                                                   QFileDialog::ShowDirsOnly));
    };

    // The page control fills the form above the bottom bar (see resizeEvent).
    pages = Place(new QTabWidget(this), "pages", 0, 0, 542, 519);
    pages->setProperty("align", QStringLiteral("client"));
    // The pages are created without a parent; addTab reparents them to the tab widget.
    tab_selection = new QWidget;
    tab_selection->setObjectName(QStringLiteral("tab_selection"));
    tab_options = new QWidget;
    tab_options->setObjectName(QStringLiteral("tab_options"));
    tab_sequences = new QWidget;
    tab_sequences->setObjectName(QStringLiteral("tab_sequences"));
    pages->addTab(tab_selection, QStringLiteral("Selection"));
    pages->addTab(tab_options, QStringLiteral("Options"));
    pages->addTab(tab_sequences, QStringLiteral("Sequences"));

    // The pages must exist before the bottom bar and the buddy list, and WireEvents needs every
    // control built.
    BuildSelectionPage();
    BuildOptionsPage();
    BuildSequencesPage();
    BuildBottomBar();
    // A label names the control it stands beside (or above), for a screen
    // reader too (the localiser names the control with the label's text).
    for (const auto &[label, control] : std::initializer_list<std::pair<QLabel *, QWidget *>>{
             {lbl_no, txt_num},
             {lbl_language, lst_language},
             {lbl_machine_cols, track_machine_columns},
             {lbl_image_speed, track_image_speed},
             {lbl_dropstyle, lst_dropstyle},
             {lbl_pace, lst_pace},
             {lbl_how_many, lst_how_many},
             {lbl_lstType, lstType},
             {lbl_chk_seq_Reuse, chk_seq_Reuse},
             {lbl_chk_seq_sort, chk_seq_sort},
             {lbl_txt_seq_name, txt_seq_name},
         })
        label->setBuddy(control);
    // The dialog first opens on the "Options" page.
    pages->setCurrentWidget(tab_options);
    // Handlers are connected before the localiser runs, so a caption change during translation
    // goes through the same handlers.
    WireEvents();

    // Translates every caption and hint of the form, widening what grew.
    struct TRightEdge {
        // The control whose right edge is tracked.
        QWidget *Widget;
        // Distance from the control's right edge to the form's right edge, measured at the
        // designed width of 542.
        int Margin;
        // True to widen the control up to its margin, false to move it there unchanged in width.
        bool Stretch;
    };
    // The margins are taken before the localiser exists, so they reflect the designed layout.
    // Example: txt_bg_folder at x 8, 470 wide, has a margin of 542 - 8 - 470 = 64, and
    // btn_img_folder (484 + 42) has 16.
    std::vector<TRightEdge> rightEdge;
    const auto atRightEdge = [&](QWidget *w, bool stretch) {
        rightEdge.push_back({w, width() - w->x() - w->width(), stretch});
    };
    // Only direct children are searched, so this finds the coloured bars MakeBar placed on the
    // Options page.
    for (QWidget *w : tab_options->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->property("fullWidth").toBool())
            atRightEdge(w, true);
    atRightEdge(txt_bg_folder, true);
    atRightEdge(btn_img_folder, false);
    atRightEdge(lst_rules, true);
    atRightEdge(btnDelete, false);
    // Creating the localiser translates the form and may widen controls and the dialog.
    Localiser1 = new TLocaliser(this);
    // The controls with neither caption, label nor hint: the folder field
    // finishes the sentence of the box above it, the rules list is the page,
    // the sequences ticket its numbers.
    track_upto->setAccessibleName(Translate(QStringLiteral("highest number in play")));
    // Read after translation, so the name is the translated caption with its mnemonic '&' removed.
    txt_bg_folder->setAccessibleName(QString(chk_backdrop->text()).remove(QLatin1Char('&')));
    // The rules list takes the translated tab name, again without the '&'.
    lst_rules->setAccessibleName(pages->tabText(pages->indexOf(tab_sequences)).remove(QLatin1Char('&')));
    // The sequences ticket holds the numbers of the rule.
    ticket_sequences->setAccessibleName(Translate(QStringLiteral("Numbers")));
    // Longer captions push the controls beside them right by different
    // amounts: the controls of one column are lined up again under the one
    // that went furthest, and the page is re-arranged around them.
    const auto lineUp = [this](QWidget *page, std::initializer_list<QWidget *> column) {
        // Example: if translation pushed one slider from x 122 to 150, every slider in the column
        // moves to 150. The resizer then re-arranges and grows the page around the moved controls.
        int left = 0;
        for (QWidget *w : column)
            left = std::max(left, w->x());
        for (QWidget *w : column)
            w->move(left, w->y());
        Localiser1->Resizer().ArrangeChildren(page);
        Localiser1->Resizer().GrowToFit(page);
    };
    // The eight sliders of the Selection page that stand to the right of their labels.
    lineUp(tab_selection, {track_select, track_tickets, track_ticket_columns, track_anim_interval, track_ball_size,
                           track_gap_after_selection, track_pick_window, track_gravity});
    // "Numbers" keeps its gap after the slider it ends the sentence of.
    if (const int gap = track_select->x() + track_select->width() + 4; lbl_select_numbers->x() < gap) {
        // The gap of 4 pixels is the one BuildSelectionPage uses when placing "Numbers" at tx + tw
        // + 4.
        lbl_select_numbers->move(gap, lbl_select_numbers->y());
        Localiser1->Resizer().ArrangeChildren(tab_selection);
        Localiser1->Resizer().GrowToFit(tab_selection);
    }
    // The Options page's column of controls that starts at x 160 beside its labels.
    lineUp(tab_options, {lst_language, track_image_speed, lst_dropstyle, lst_pace});
    // The rows that reach the pages' right edge keep their margin there when
    // the localiser widened the dialog: the bars and edits widen, the
    // buttons at their ends move.
    for (const auto &[w, margin, stretch] : rightEdge) {
        // Example: if the dialog grew to 600, txt_bg_folder's right edge becomes 600 - 64 = 536,
        // so its width becomes max(470, 528) = 528. btn_img_folder then moves to x 600 - 16 - 42 =
        // 542. Widths only grow and buttons only move right.
        const int right = width() - margin;
        if (stretch)
            w->resize(std::max(w->width(), right - w->x()), w->height());
        else if (w->x() + w->width() < right)
            w->move(right - w->width(), w->y());
    }
    // A fixed border: the user cannot resize the dialog (the localiser may
    // have widened it for longer texts).
    setFixedSize(size());
    // The full size stays recorded: FitIntoScreen shrinks the dialog from it, and resizeEvent
    // keeps the scrolled pages at least this big.
    fullSize_ = size();

    // Prefs is created last, after the layout no longer depends on anything it holds. It loads the
    // profile named by its starting ProfileName.
    Prefs = std::make_unique<TLotteryPrefs>();
    // A damaged settings file is reported; the dialog still opens with the
    // values read so far.
    Guarded([&] { Prefs->Load(Prefs->ProfileName); });
}

Tfrm_options::~Tfrm_options() = default;

void Tfrm_options::BuildSelectionPage()
{
    QWidget *p = tab_selection;
    // Background colour for every button on the Selection page.
    const QColor btnColour(255, 201, 147); // $0093C9FF

    ticket_selection = new TLotteryTicket(p);
    ticket_selection->setObjectName(QStringLiteral("ticket_selection"));
    // Clicks and the keyboard take numbers in and out of play.
    ticket_selection->SetTakesInput(true);
    // The ticket is set up for toggling numbers in and out of play. The 49 numbers and 5 columns
    // here are overwritten by FillControls from the profile.
    ticket_selection->SetHint("Click to toggle the number");
    ticket_selection->SetStyle(LtsCamelot);
    ticket_selection->SetHideStyle(LthsGreyAndCross);
    ticket_selection->SetMarkOnClick(false);
    ticket_selection->SetMarkCheckingEnabled(true);
    ticket_selection->SetEnableBonus(true);
    ticket_selection->SetCamelotLineThickness(1);
    ticket_selection->SetMaxNumbers(49);
    ticket_selection->SetColumns(5);
    // Placed just right of track_upto, which ends at x 304 + 41 = 345.
    ticket_selection->SetBounds(350, 8, 177, 433);

    // Sets the highest number in play from 6 to 100. Its handler passes the value to both tickets.
    track_upto = MakeTrack(p, "track_upto", 6, 100, 304, 8, 41, 433);

    btn_evens = MakeButton(p, "btn_evens", "&Evens", "turn off all even numbers", 8, 8, 89, 25,
                           btnColour);
    btn_odds = MakeButton(p, "btn_odds", "&Odds", "Turn off all odd numbers", 104, 8, 89, 25,
                          btnColour);
    lbl_no = MakeLabel(p, "lbl_no", "No", 8, 44);
    // Read by btn_minClick and btn_maxClick.
    txt_num = Place(new QLineEdit(p), "txt_num", 32, 40, 48, 22);
    txt_num->setToolTip(QStringLiteral("number for the min/max buttons"));
    btn_min = MakeButton(p, "btn_min", "M&in", "turns off all numbers lower than  selected", 88, 38,
                         70, 25, btnColour);
    btn_max = MakeButton(p, "btn_max", "M&ax", "turns off all numbers higher than selected", 164,
                         38, 70, 25, btnColour);
    btn_all = MakeButton(p, "btn_all", "Turn on all numbers", "turn on all numbers", 8, 70, 185,
                         25, btnColour);

    chk_include_zero = Place(new QCheckBox(QStringLiteral("numbers start at zero"), p),
                             "chk_include_zero", 8, 102, 280, 20);
    chk_include_zero->setToolTip(QStringLiteral("make ball number 0 available"));

    // Sliders: label at the left, slider, value printed on it.
    const int lx = 8, tx = 122, tw = 112, th = 25, step = 32;
    int y = 130;
    // Pointers to members let one table both create each label and slider and store them in their
    // fields.
    struct SliderRow {
        QLabel *Tfrm_options::*label;
        const char *labelName, *caption;
        TrackBar *Tfrm_options::*track;
        const char *trackName;
        int min, max;
    };
    static const SliderRow sliders[] = {
        {&Tfrm_options::lbl_select, "lbl_select", "Select", &Tfrm_options::track_select, "track_select", 1, MaxPickCount},
        {&Tfrm_options::lbl_tickets, "lbl_tickets", "Tickets", &Tfrm_options::track_tickets, "track_tickets", 1,
         TLotteryPrefs::MaxTickets},
        {&Tfrm_options::lbl_ticket_columns, "lbl_ticket_columns", "Ticket columns", &Tfrm_options::track_ticket_columns,
         "track_ticket_columns", 3, 10},
        {&Tfrm_options::lbl_anim_interval, "lbl_anim_interval", "Animation Interval", &Tfrm_options::track_anim_interval,
         "track_anim_interval", 6, 100},
        {&Tfrm_options::lbl_ball_size, "lbl_ball_size", "Ball Size", &Tfrm_options::track_ball_size, "track_ball_size", 5, 15},
        {&Tfrm_options::lbl_gap_after_selection, "lbl_gap_after_selection", "gap after picking", &Tfrm_options::track_gap_after_selection,
         "track_gap_after_selection", 10, 1000},
        {&Tfrm_options::lbl_pick_window, "lbl_pick_window", "Pick window", &Tfrm_options::track_pick_window, "track_pick_window", 0,
         5000},
        {&Tfrm_options::lbl_gravity, "lbl_gravity", "Gravity", &Tfrm_options::track_gravity, "track_gravity", 2, 80},
    };
    // Each label gets its slider as buddy, so its mnemonic moves focus to the slider.
    for (const SliderRow &row : sliders) {
        this->*row.label = MakeLabel(p, row.labelName, row.caption, lx, y + 5);
        this->*row.track = MakeTrack(p, row.trackName, row.min, row.max, tx, y, tw, th);
        (this->*row.label)->setBuddy(this->*row.track);
        // Member pointers are compared so that only the Select slider gets the trailing "Numbers"
        // label.
        if (row.track == &Tfrm_options::track_select)
            lbl_select_numbers = MakeLabel(p, "lbl_select_numbers", "Numbers", tx + tw + 4, y + 5);
        y += step;
    }
    y += 6;
    track_tickets->setToolTip(QStringLiteral("how many tickets one Go picks, one after another"));

    chk_pick_when_dropped = Place(
        new QCheckBox(QStringLiteral("start picking when all balls dropped"), p),
        "chk_pick_when_dropped", 8, y, 290, 20);
    // After the check box, y is 426, the top of the profile panel.
    y += 34;

    pnl_profile = Place(new QWidget(p), "pnl_profile", 8, y, 290, 39);
    pnl_profile->setAutoFillBackground(true);
    {
        QPalette pal = pnl_profile->palette();
        pal.setColor(QPalette::Window, QColor(96, 176, 96));
        pnl_profile->setPalette(pal);
    }
    // The combo is editable so a new profile name can be typed. NoInsert keeps a typed name out of
    // the list, and ApplyControls saves under currentText.
    lst_profiles = Place(new QComboBox(pnl_profile), "lst_profiles", 8, 8, 180, 23);
    lst_profiles->setEditable(true);
    lst_profiles->setInsertPolicy(QComboBox::NoInsert);
    lst_profiles->setToolTip(QStringLiteral("choose the profile name"));
    btn_save_prefs = MakeButton(pnl_profile, "btn_save_prefs", "Profile",
                                "click to save selected profile", 194, 7, 89, 25,
                                QColor(196, 255, 199));
    // Beside the profile panel, under the ticket: the page has no room below.
    btn_new_game = MakeButton(p, "btn_new_game", "New from game...", "make a new profile for a game format",
                              304, y + 31, 185, 25, QColor(196, 255, 199));
    // Each menu entry runs NewFromGame with its preset's index inside the guard.
    mnu_games = BuildGameMenu(this, [this](int index) { Guarded([&] { NewFromGame(index); }); });
}

void Tfrm_options::BuildOptionsPage()
{
    QWidget *p = tab_options;
    int y = 8;
    // Each bar row is 28 pixels tall. The language row gets 8 more pixels above it.
    const int step = 28;
    chk_sorted = MakeBar(p, "chk_sorted", "Sort selected numbers in numerical order",
                         "sorts numbers into numerical order", y, QColor(255, 236, 179));
    y += step;
    chk_random_kick = MakeBar(p, "chk_random_kick", "Give balls a random Kick when dropped",
                              "add extra randomness to the picking", y, QColor(255, 214, 170));
    y += step;
    chk_randomness = MakeBar(p, "chk_randomness", "allow randomness - keep it real", "", y,
                             QColor(255, 200, 200));
    y += step;
    chk_rendered = MakeBar(p, "chk_rendered", "shiny pretty balls", "use better graphics", y,
                           QColor(230, 200, 255));
    y += step;
    chk_keep_picking = MakeBar(p, "chk_keep_picking", "keep picking continuously",
                               "pick numbers continuously", y, QColor(200, 215, 255));
    y += step;
    chk_mute = MakeBar(p, "chk_mute", "Shhhh, keep it quiet!", "turn off sounds", y,
                       QColor(190, 235, 255));
    y += step + 8;

    lbl_language = MakeLabel(p, "lbl_language", "Choose Language", 8, y + 4);
    // Filled by FillLanguages on each showing.
    lst_language = Place(new QComboBox(p), "lst_language", 160, y, 180, 23);
    lst_language->setToolTip(QStringLiteral("select the language for lotora"));
    y += 34;

    // Sets 3 to 10 input tubes. FillControls and ApplyControls check the count against the ball
    // size.
    track_machine_columns = MakeTrack(p, "track_machine_columns", 3, 10, 8, y, 145, 25);
    lbl_machine_cols = MakeLabel(p, "lbl_machine_cols", "machine tubes", 160, y + 5);
    y += 36;

    chk_remove_picked_balls =
        MakeBar(p, "chk_remove_picked_balls", "remove picked balls when picking again",
                "dont keep putting the balls back", y, QColor(200, 245, 200));
    y += step;
    chk_show_numbers =
        MakeBar(p, "chk_show_numbers", "show numbers on balls in the machine",
                "show numbers on balls in the machine", y, QColor(225, 250, 190));
    y += step;
    // The folder field below takes its accessible name from this caption.
    chk_backdrop = MakeBar(p, "chk_backdrop", "load background  images from",
                           "show pictures behind the balls", y, QColor(255, 250, 190));
    y += step + 2;
    txt_bg_folder = Place(new QLineEdit(p), "txt_bg_folder", 8, y, 470, 23);
    btn_img_folder = MakeButton(p, "btn_img_folder", "...", "Where can I find pictures?", 484, y,
                                42, 24, QColor(255, 250, 190));
    y += 36;

    lbl_image_speed = MakeLabel(p, "lbl_image_speed", "speed of image change", 8, y + 5);
    track_image_speed = MakeTrack(p, "track_image_speed", 2, 19, 160, y, 145, 25);
    y += 36;

    lbl_dropstyle = MakeLabel(p, "lbl_dropstyle", "how to drop balls", 8, y + 4);
    lst_dropstyle = Place(new QComboBox(p), "lst_dropstyle", 160, y, 180, 23);
    lst_dropstyle->setToolTip(QString::fromUtf8(DropOrderHint));
    // DropStyle is stored as the item's index, so the order of these items is part of the saved
    // format.
    lst_dropstyle->addItems({QStringLiteral("Normal"), QStringLiteral("Random"),
                             QStringLiteral("Highest First"), QStringLiteral("Columns"),
                             QStringLiteral("Columns2")});
    y += 34;

    lbl_pace = MakeLabel(p, "lbl_pace", "pace of the machine", 8, y + 4);
    lst_pace = Place(new QComboBox(p), "lst_pace", 160, y, 180, 23);
    lst_pace->setToolTip(QStringLiteral("physics steps the machine runs a frame: x8 picks eight times as fast"));
    // Pace doubles from 1 up to MaxPace, and each item keeps its number as data. For a MaxPace of
    // 8 the items are x1, x2, x4 and x8.
    for (int pace = 1; pace <= TLotteryPrefs::MaxPace; pace *= 2)
        lst_pace->addItem(QStringLiteral("x%1").arg(pace), pace);
}

void Tfrm_options::BuildSequencesPage()
{
    QWidget *p = tab_sequences;
    // Labels stand above their controls (a label and its control share their
    // left edge).
    lbl_how_many = MakeLabel(p, "lbl_how_many", "balls", 8, 8);
    lst_how_many = Place(new QComboBox(p), "lst_how_many", 8, 26, 56, 23);
    lst_how_many->setToolTip(QStringLiteral("number of balls"));
    // Items 1 to MaxPickCount, so index count - 1 shows a count, as lst_rulesClick relies on.
    for (int i = 1; i <= MaxPickCount; ++i)
        lst_how_many->addItem(QString::number(i));
    // No selection at first, so AddOrReplaceRule finds empty text until a count is chosen.
    lst_how_many->setCurrentIndex(-1);

    lbl_lstType = MakeLabel(p, "lbl_lstType", "selection", 72, 8);
    lstType = Place(new QComboBox(p), "lstType", 72, 26, 110, 23);
    lstType->setToolTip(QStringLiteral("selection type"));
    lstType->addItems({QStringLiteral("random"), QStringLiteral("range"),
                       QStringLiteral("numbers")});
    // Starts unselected like the count. The chosen text is mapped to a type by TextToSequenceType.
    lstType->setCurrentIndex(-1);

    lbl_chk_seq_Reuse = MakeLabel(p, "lbl_chk_seq_Reuse", "reuse", 192, 8);
    chk_seq_Reuse = Place(new QCheckBox(p), "chk_seq_Reuse", 192, 28, 20, 20);
    lbl_chk_seq_sort = MakeLabel(p, "lbl_chk_seq_sort", "sort", 244, 8);
    chk_seq_sort = Place(new QCheckBox(p), "chk_seq_sort", 244, 28, 20, 20);
    lbl_txt_seq_name = MakeLabel(p, "lbl_txt_seq_name", "name", 288, 8);
    txt_seq_name = Place(new QLineEdit(p), "txt_seq_name", 288, 26, 238, 23);

    ticket_sequences = new TLotteryTicket(p);
    ticket_sequences->setObjectName(QStringLiteral("ticket_sequences"));
    ticket_sequences->SetTakesInput(true);
    ticket_sequences->SetStyle(LtsCamelot);
    // This ticket hides numbers that are not in play instead of greying them, and clicks mark
    // numbers.
    ticket_sequences->SetHideStyle(LthsHide);
    ticket_sequences->SetMarkOnClick(true);
    ticket_sequences->SetMarkCheckingEnabled(false);
    ticket_sequences->SetEnableBonus(false);
    ticket_sequences->SetCamelotCellspacing(1);
    ticket_sequences->SetCamelotLineThickness(1);
    ticket_sequences->SetMaxNumbers(49);
    ticket_sequences->SetColumns(5);
    ticket_sequences->SetBounds(8, 60, 201, 369);
    // Disabled until lstTypeChange finds a type other than random.
    ticket_sequences->SetEnabled(false);

    chk_seq_own_balls = Place(new QCheckBox(QStringLiteral("own balls"), p), "chk_seq_own_balls", 8, 441, 240, 22);
    chk_seq_own_balls->setToolTip(
        QStringLiteral("pick only this rule's numbers; balls of earlier rules left in the drum are not picked"));
    // New rules pick only their own numbers unless this box is cleared.
    chk_seq_own_balls->setChecked(true);

    // The ">>" sign stands between the sequences ticket and the rules list.
    lbl_copyseq = MakeLabel(p, "lbl_copyseq", ">>", 214, 220);
    {
        QFont big = lbl_copyseq->font();
        big.setPixelSize(27);
        lbl_copyseq->setFont(big);
        // The size is measured again after the font grows to 27 pixels, or the label would clip.
        lbl_copyseq->adjustSize();
    }

    // Line i of this list is the i-th non-nil rule of Prefs->Sequences, mapped back with
    // FindNonNil and DeleteNonNil.
    lst_rules = Place(new QListWidget(p), "lst_rules", 256, 60, 270, 369);
    btn_add_rule = Place(new QPushButton(QStringLiteral("New"), p), "btn_add_rule", 256, 438, 80, 27);
    btn_replace =
        Place(new QPushButton(QStringLiteral("Replace"), p), "btn_replace", 345, 438, 80, 27);
    // Enabled once a rule line is clicked, and disabled again when the list becomes empty.
    btn_replace->setEnabled(false);
    btnDelete = Place(new QPushButton(QStringLiteral("Delete"), p), "btnDelete", 434, 438, 92, 27);
    btnDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
}

void Tfrm_options::BuildBottomBar()
{
    // Its height is kBottomBarHeight, and resizeEvent keeps it at the bottom at any dialog size.
    pnl_bottom = Place(new QWidget(this), "pnl_bottom", 0, 519, 542, 31);
    pnl_bottom->setProperty("align", QStringLiteral("bottom"));
    chk_sequences = Place(new QCheckBox(QStringLiteral("Use sequences"), pnl_bottom),
                          "chk_sequences", 8, 6, 150, 20);
    chk_sequences->setToolTip(QStringLiteral("use sequences to pick numbers"));
    btn_reset = MakeButton(pnl_bottom, "btn_reset", "Revert", "revert to previously saved values",
                           270, 3, 84, 25, QColor(255, 255, 160));
    btn_cancel = MakeButton(pnl_bottom, "btn_cancel", "Cancel",
                            "revert to previously saved values and close", 360, 3, 84, 25,
                            QColor(255, 202, 202));
    btn_ok = MakeButton(pnl_bottom, "btn_ok", "OK", "Save the changes and return to lotora",
                           450, 3, 84, 25, QColor(196, 255, 199));
}

// Connects the click, change, toggle and choice signals of the form's controls to the dialog's
// handlers, each run inside Guarded.
void Tfrm_options::WireEvents()
{
    // Clicks on the chevron buttons run through the guard (OnClicked).
    OnClicked(btn_ok, [this] { btn_okClick(); });
    OnClicked(btn_cancel, [this] { btn_cancelClick(); });
    OnClicked(btn_reset, [this] { btn_resetClick(); });
    OnClicked(btn_save_prefs, [this] { btn_save_prefsClick(); });
    OnClicked(btn_new_game, [this] { btn_new_gameClick(); });
    OnClicked(btn_evens, [this] { btn_evensClick(); });
    OnClicked(btn_odds, [this] { btn_oddsClick(); });
    OnClicked(btn_min, [this] { btn_minClick(); });
    OnClicked(btn_max, [this] { btn_maxClick(); });
    OnClicked(btn_all, [this] { btn_allClick(); });
    OnClicked(btn_img_folder, [this] { btn_img_folderClick(); });
    // The ticket reports the clicked number and whether it was a bonus click. The bonus flag is
    // not used.
    ticket_selection->OnClick = [this](std::uint8_t n, bool bonus) { ticket_selectionClick(n, bonus); };

    // The sliders' change handlers, through the guard.
    const std::pair<TrackBar *, void (Tfrm_options::*)()> sliderHandlers[] = {
        {track_select, &Tfrm_options::track_selectChange},
        {track_upto, &Tfrm_options::track_uptoChange},
        {track_ticket_columns, &Tfrm_options::track_ticket_columnsChange},
        {track_gap_after_selection, &Tfrm_options::track_gap_after_selectionChange},
        {track_pick_window, &Tfrm_options::track_pick_windowChange},
    };
    // valueChanged also fires when FillControls moves a slider to a new value, so these handlers
    // run during filling too. They do not fire when the value stays the same.
    for (const auto &[bar, handler] : sliderHandlers)
        connect(bar, &QAbstractSlider::valueChanged, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });

    // Plain Qt controls: every handler runs through the guard.
    auto guard = [](auto f) { return [f] { Guarded(f); }; };
    connect(chk_sequences, &QCheckBox::toggled, this, guard([this] { chk_sequencesClick(); }));
    connect(chk_include_zero, &QCheckBox::toggled, this,
            guard([this] { chk_include_zeroClick(); }));
    connect(chk_rendered, &QCheckBox::toggled, this, guard([this] { chk_renderedClick(); }));
    connect(chk_randomness, &QCheckBox::toggled, this, guard([this] { chk_randomnessClick(); }));
    // activated fires only on a choice made by the user, so the selections FillControls makes do
    // not reload a profile or change the language.
    connect(lst_profiles, &QComboBox::activated, this, guard([this] { lst_profilesSelect(); }));
    connect(lst_language, &QComboBox::activated, this, guard([this] { lst_languageSelect(); }));
    connect(lstType, &QComboBox::activated, this, guard([this] { lstTypeChange(); }));
    // itemClicked gives the row through SelectedLine, not through the signal's item.
    connect(lst_rules, &QListWidget::itemClicked, this, guard([this] { lst_rulesClick(); }));
    connect(btn_add_rule, &QPushButton::clicked, this, guard([this] { btnAddClick(); }));
    connect(btn_replace, &QPushButton::clicked, this, guard([this] { btn_replaceClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, guard([this] { btnDeleteClick(); }));
}

// ---------------------------------------------------------------------------
// Life cycle

std::string TubesWontFitText(int tubes, int ballRadius)
{
    // Builds the message key with the tube count and ball size between '#' signs and adds the full
    // stop after translation. Example: 10 tubes with ball size 15 gives "#10# input tubes do not
    // fit across the drum with ball size #15#".
    return Translate("#" + std::to_string(tubes) + "# input tubes do not fit across the drum with ball size #" +
                     std::to_string(ballRadius) + "#") +
           ".";
}

int Tfrm_options::Execute()
{
    // Cleared on each showing, so SaveFailed reports only saves made during this showing.
    SaveFailed = false;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the primary screen's available area; showEvent then fits it inside the
        // screen.
        move(area.center() - rect().center());
    }
    // Returns the dialog's result: accepted after OK succeeded, rejected after Cancel or closing.
    return exec();
}

bool Tfrm_options::event(QEvent *e)
{
    // The form is handled first, then the base class gets the event as usual.
    if (e->type() == QEvent::WindowActivate)
        Guarded([this] { FormActivate(); });
    return QDialog::event(e);
}

void Tfrm_options::resizeEvent(QResizeEvent *e)
{
    // The bottom bar keeps to the bottom and the page control fills the rest,
    // also when the localiser widened the form.
    const int w = width(), h = height();
    // The bar is placed first, so the pages or scroll area get exactly the height above it.
    pnl_bottom->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
    if (page_scroll_) {
        // On a screen too small for the dialog the pages keep their size
        // and scroll.
        page_scroll_->setGeometry(0, 0, w, h - kBottomBarHeight);
        // The pages keep at least their full size inside the scroll area, so there is content to
        // scroll when the dialog is smaller.
        pages->setGeometry(0, 0, std::max(w, fullSize_.width()), std::max(h, fullSize_.height()) - kBottomBarHeight);
    } else {
        pages->setGeometry(0, 0, w, h - kBottomBarHeight);
    }
    QDialog::resizeEvent(e);
}

void Tfrm_options::showEvent(QShowEvent *e)
{
    // Sent before the dialog is mapped: it opens inside the screen, its
    // pages scrolling where the screen has no room for them, and the
    // bottom bar (Use sequences, Revert, Cancel, OK) always in sight.
    Guarded([this] { FitIntoScreen(); });
    // The fitting runs before the base class shows the dialog.
    QDialog::showEvent(e);
}

void Tfrm_options::FitIntoScreen()
{
    // There is nothing to fit before the constructor has recorded the full size.
    if (fullSize_.isEmpty())
        return;
    // Each dimension is the smaller of the full size and the room the screen offers.
    const QSize size = fullSize_.boundedTo(RoomFor(this, AvailableArea(this)));
    // The scroll area is created once, on the first showing that needs it. setWidget moves the
    // pages into it.
    if (size != fullSize_ && !page_scroll_) {
        page_scroll_ = new QScrollArea(this);
        page_scroll_->setObjectName(QStringLiteral("page_scroll"));
        page_scroll_->setFrameShape(QFrame::NoFrame);
        page_scroll_->setWidget(pages);
        page_scroll_->show();
        // The scroll area was created after the bar and would cover it, so the bar is raised above
        // it.
        pnl_bottom->raise();
    }
    // A fixed size smaller than the full size triggers resizeEvent, which places the scroll area
    // and the bar.
    setFixedSize(size);
    KeepInsideScreen(this);
}

void Tfrm_options::hideEvent(QHideEvent *e)
{
    // Clearing both flags makes the next showing fill the controls again on its first activation.
    Populated = false;
    activatedThisShowing_ = false;
    QDialog::hideEvent(e);
}

void Tfrm_options::FormActivate()
{
    // The dialog is modal: after its first activation, it only becomes active
    // again when one of its own message boxes or the directory dialog closes
    // (or the user comes back from another program). Refilling then would
    // throw away what the user just chose, so the controls are filled once
    // per showing.
    if (activatedThisShowing_)
        return;
    // The flag is set before filling, so an activation caused while filling does not fill again.
    activatedThisShowing_ = true;
    FillControls();
}

void Tfrm_options::btn_okClick()
{
    // The dialog closes only if the controls passed the checks. A failed save still closes it,
    // with SaveFailed set.
    if (ApplyControls())
        accept();
}

void Tfrm_options::btn_cancelClick() { reject(); }

// Shows Prefs as last loaded or applied, dropping unapplied edits on the form.
void Tfrm_options::btn_resetClick() { FillControls(); }

void Tfrm_options::btn_save_prefsClick()
{
    // "Saved" appears only when the checks passed and the file was written.
    if (ApplyControls() && !SaveFailed)
        Info(Tr("Saved"));
}

void Tfrm_options::btn_new_gameClick()
{
    // The menu opens just below the button, at its bottom-left corner on screen.
    mnu_games->popup(btn_new_game->mapToGlobal(QPoint(0, btn_new_game->height())));
}

void Tfrm_options::NewFromGame(int index)
{
    // An index outside the preset list is ignored.
    if (index < 0 || index >= int(GamePresets().size()))
        return;
    const TGamePreset &preset = GamePresets()[std::size_t(index)];
    ApplyGamePreset(*Prefs, preset);
    // The preset's settings are saved under a name made from the preset's name that differs from
    // every existing profile, then shown.
    SaveFailed = !Prefs->Save(UnusedProfileName(preset.Name(), Prefs->ListProfiles()));
    FillControls();
}

void Tfrm_options::lst_profilesSelect()
{
    // Loads the profile whose name is in the combo box and shows it. The guard reports a failed
    // load.
    Prefs->Load(S(lst_profiles->currentText()));
    FillControls();
}

void Tfrm_options::chk_sequencesClick()
{
    // Only the page is enabled or disabled. The rules in Prefs stay whatever the setting.
    pages->setTabEnabled(pages->indexOf(tab_sequences), chk_sequences->isChecked());
}

// With randomness on the machine drops the balls in a new random order every
// pick, whatever order is chosen here: the choice is kept (and used again
// when randomness is off) but cannot be changed, and its hint says why.
void Tfrm_options::chk_randomnessClick()
{
    // The drop order is greyed while randomness is on, and its hint switches to the translated
    // reason.
    const bool random = chk_randomness->isChecked();
    lst_dropstyle->setEnabled(!random);
    lst_dropstyle->setToolTip(Q(Tr(random ? DropOrderRandomHint : DropOrderHint)));
}

void Tfrm_options::Info(const std::string &text) { TMisclib::ShowInfo(text); }

// ---------------------------------------------------------------------------
// Transfer between the preferences and the controls

void Tfrm_options::FillControls()
{
    TLotteryPrefs &P = *Prefs;
    // Populated stays false while the controls are set, so chk_renderedClick does not ask about
    // colours during filling.
    Populated = false;

    // Profiles.
    lst_profiles->clear();
    for (const std::string &name : P.ListProfiles())
        lst_profiles->addItem(Q(name));
    // Selects the current profile's name in the freshly filled list.
    TMisclib::SelectComboItem(lst_profiles, P.ProfileName);

    // The selection ticket.
    ticket_selection->SetMaxHighlighted(Clamp(P.PickCount, 0, 255));
    ticket_selection->SetMaxNumbers(Clamp(P.MaxNumbers, 0, 200));
    ticket_selection->SetStartAtZero(P.StartAtZero);
    ticket_selection->SetAvailableFrom(*P.Available);
    ticket_selection->SetColumns(Clamp(P.TicketColumns, 0, 255));

    // A changed state runs chk_include_zeroClick through the toggled signal.
    Check(chk_include_zero, P.StartAtZero);

    // Sliders; each change runs its handler.
    track_select->SetPosition(P.PickCount);
    // A changed value runs track_uptoChange, which also resizes the sequences ticket without an
    // in-play list; the call below adds the list.
    track_upto->SetPosition(P.MaxNumbers);
    track_ticket_columns->SetPosition(P.TicketColumns);
    track_machine_columns->SetPosition(P.InputTubes);
    track_anim_interval->SetPosition(P.AnimationInterval);
    track_gap_after_selection->SetPosition(P.MinSelectionTime);
    track_pick_window->SetPosition(P.MaxSelectionTime);

    Check(chk_pick_when_dropped, P.SelectWhenDropped);
    Check(chk_sorted, P.PickSorted);
    Check(chk_rendered, P.Rendered);
    Check(chk_random_kick, P.RandomKick);
    Check(chk_mute, P.Mute);
    Check(chk_show_numbers, P.DisplayNumbers);
    // A drop style outside the list shows no selection (and is saved as 0).
    lst_dropstyle->setCurrentIndex(
        P.DropStyle >= 0 && P.DropStyle < lst_dropstyle->count() ? int(P.DropStyle) : -1);
    Check(chk_sequences, P.UseSequences);
    // Called directly because toggled fires only on a change, and the tab must match the box in
    // any case.
    chk_sequencesClick();
    Check(chk_keep_picking, P.KeepPicking);
    Check(chk_remove_picked_balls, P.RemovePicked);
    // Out-of-range ticket counts from the file show as the nearest allowed count.
    track_tickets->SetPosition(std::clamp(P.Tickets, 1, TLotteryPrefs::MaxTickets));
    // A pace not in the list makes findData return -1, so the first item (x1) is shown.
    lst_pace->setCurrentIndex(std::max(0, lst_pace->findData(TLotteryPrefs::ClampPace(P.Pace))));
    Check(chk_backdrop, P.BackgroundImage);
    txt_bg_folder->setText(Q(P.BackgroundFolder));
    track_image_speed->SetPosition(P.BackgroundSpeed);
    track_ball_size->SetPosition(P.BallRadius);
    // Tubes that do not fit with the ball size (an edited file) show as
    // many as fit, as the main window uses them.
    if (const int fit = TMachineSettings::TubesThatFit(DrumWidth, track_ball_size->value()); track_machine_columns->value() > fit)
        track_machine_columns->SetPosition(fit);
    // The slider holds gravity in tenths: a stored 2.5 shows as 25, and ApplyControls divides by
    // 10 again.
    track_gravity->SetPosition(WholePart(P.Gravity * 10.0));
    Check(chk_randomness, P.Randomness);
    // Called directly for the same reason as chk_sequencesClick: the drop order's state and hint
    // must follow the box even when it did not change.
    chk_randomnessClick();

    // The sequences ticket offers the profile's own numbers.
    ShowNumbersInPlay(*ticket_sequences, ticket_selection->MaxNumbers(), P.InPlay.get());
    FillRules();
    FillLanguages();
    // From here on, changes come from the user.
    Populated = true;
}

bool Tfrm_options::IsValidProfileName(const std::string &name)
{
    // The name becomes a key of the "Profiles" section, the value of the
    // current profile and part of two section names. The file's reader trims
    // blanks and control characters from every line, skips lines beginning
    // with ";", "/" or "!" and splits keys at the first "=".
    if (name.empty())
        return false;
    // Space and every control character count as blanks.
    const auto blank = [](unsigned char c) { return c <= 32; };
    // Example: " game" and "game " are refused, because the reader's trimming would change the
    // name.
    if (blank(name.front()) || blank(name.back()))
        return false;
    // A name starting with these would be read back as a skipped line.
    if (name.front() == ';' || name.front() == '/' || name.front() == '!')
        return false;
    for (unsigned char c : name) {
        // Control characters and DEL are refused anywhere in the name. '=' would split the key,
        // and brackets would confuse section names.
        if (c < 32 || c == 127 || c == '=' || c == '[' || c == ']')
            return false;
    }
    return true;
}

bool Tfrm_options::ApplyControls()
{
    // The combo's text is used, so a typed new name saves a new profile.
    const std::string profile = S(lst_profiles->currentText());
    if (!IsValidProfileName(profile)) {
        Info(Tr("This profile name cannot be used. A profile name must not be empty, must "
                "not begin or end with a blank, must not contain =, [ or ] and must not "
                "begin with ; or / or !"));
        return false;
    }
    // The machine refuses tubes that do not fit across its drum.
    const int tubes = track_machine_columns->value();
    const int ballSize = track_ball_size->value();
    // Checked before anything is copied, so a refusal leaves Prefs unchanged.
    if (tubes > TMachineSettings::TubesThatFit(DrumWidth, ballSize)) {
        Info(TubesWontFitText(tubes, ballSize) + " " + Tr("Choose fewer input tubes or a smaller ball size."));
        return false;
    }
    TLotteryPrefs &P = *Prefs;
    P.PickCount = track_select->value();
    P.MaxNumbers = ticket_selection->MaxNumbers();
    P.StartAtZero = chk_include_zero->isChecked();
    // The in-play numbers come from the selection ticket, which the user edits by clicking.
    P.SetInPlay(*ticket_selection->AvailableNumbers());
    P.TicketColumns = ticket_selection->Columns();
    P.InputTubes = track_machine_columns->value();
    P.AnimationInterval = track_anim_interval->value();
    P.MinSelectionTime = track_gap_after_selection->value();
    P.MaxSelectionTime = track_pick_window->value();
    P.SelectWhenDropped = chk_pick_when_dropped->isChecked();
    P.BallRadius = track_ball_size->value();
    // The slider's tenths become the stored real: 25 is saved as 2.5.
    P.Gravity = track_gravity->value() / 10.0;
    P.PickSorted = chk_sorted->isChecked();
    P.Rendered = chk_rendered->isChecked();
    P.RandomKick = chk_random_kick->isChecked();
    P.Mute = chk_mute->isChecked();
    P.DisplayNumbers = chk_show_numbers->isChecked();
    // No selection saves 0, the first drop style.
    P.DropStyle = lst_dropstyle->currentIndex() < 0 ? 0 : lst_dropstyle->currentIndex();
    P.UseSequences = chk_sequences->isChecked();
    P.KeepPicking = chk_keep_picking->isChecked();
    P.RemovePicked = chk_remove_picked_balls->isChecked();
    P.Tickets = track_tickets->value();
    P.Pace = TLotteryPrefs::ClampPace(lst_pace->currentData().toInt());
    P.BackgroundImage = chk_backdrop->isChecked();
    P.BackgroundFolder = S(txt_bg_folder->text());
    P.BackgroundSpeed = track_image_speed->value();
    P.Randomness = chk_randomness->isChecked();
    // Returns true even when writing fails. The failure is only recorded in SaveFailed for the
    // Save button and Execute's caller.
    SaveFailed = !P.Save(profile);
    return true;
}

// ---------------------------------------------------------------------------
// "Selection" page

void Tfrm_options::ticket_selectionClick(int number, bool)
{
    // Toggles the clicked number's availability. Bonus clicks are treated the same.
    ticket_selection->SetAvailable(number, !ticket_selection->IsAvailable(number));
}

void Tfrm_options::SetNotInPlay(int from, int to, int step)
{
    // The sign of step sets the direction. Example: from 5 to 1 with step -1 clears 5, 4, 3, 2, 1.
    // If from is already past to, nothing changes.
    for (int n = from; step > 0 ? n <= to : n >= to; n += step)
        ticket_selection->SetAvailable(n, false);
}

// Example: with track_upto at 49, clears 2, 4, ... 48.
void Tfrm_options::btn_evensClick() { SetNotInPlay(2, track_upto->value(), 2); }

void Tfrm_options::btn_oddsClick() { SetNotInPlay(1, track_upto->value(), 2); }

void Tfrm_options::btn_minClick()
{
    int n = 0;
    if (!ReadWholeNumber(txt_num->text(), n)) {
        txt_num->clear();
        return;
    }
    // Numbers outside 1 to 49 do nothing. Example: 10 clears 9 down to 1, and 0 is left as it is.
    if (n >= 1 && n <= 49)
        SetNotInPlay(n - 1, 1, -1);
}

void Tfrm_options::btn_maxClick()
{
    int n = 0;
    if (!ReadWholeNumber(txt_num->text(), n)) {
        txt_num->clear();
        return;
    }
    if (n >= 1 && n <= 49)
        SetNotInPlay(n + 1, track_upto->value(), 1);
}

void Tfrm_options::btn_allClick()
{
    // Starts from the ticket's first number, so 0 is included when numbers start at zero.
    for (int n = ticket_selection->StartNumber(); n <= ticket_selection->MaxNumbers(); ++n)
        ticket_selection->SetAvailable(n, true);
}

void Tfrm_options::track_selectChange()
{
    ticket_selection->SetMaxHighlighted(Clamp(track_select->value() + 1, 0, 255));
}

void Tfrm_options::track_uptoChange()
{
    // The sequences ticket gets the new highest number with no in-play list.
    ticket_selection->SetMaxNumbers(Clamp(track_upto->value(), 0, 200));
    ShowNumbersInPlay(*ticket_sequences, ticket_selection->MaxNumbers(), nullptr);
}

void Tfrm_options::track_ticket_columnsChange()
{
    // If the ticket keeps a different column count than asked, the slider is moved to match it.
    // That runs this handler again, and then the values agree.
    ticket_selection->SetColumns(Clamp(track_ticket_columns->value(), 0, 255));
    if (ticket_selection->Columns() != track_ticket_columns->value())
        track_ticket_columns->SetPosition(ticket_selection->Columns());
}

void Tfrm_options::track_gap_after_selectionChange()
{
    // The pick window may not be shorter than the gap. Moving it runs track_pick_windowChange,
    // which then finds nothing to change.
    if (track_pick_window->value() < track_gap_after_selection->value())
        track_pick_window->SetPosition(track_gap_after_selection->value());
}

void Tfrm_options::track_pick_windowChange()
{
    // The reverse rule: a shorter window pulls the gap down with it.
    if (track_pick_window->value() < track_gap_after_selection->value())
        track_gap_after_selection->SetPosition(track_pick_window->value());
}

void Tfrm_options::chk_include_zeroClick()
{
    const bool on = chk_include_zero->isChecked();
    // Turning zero off is refused when the pick count would reach all numbers left. Example: 6 to
    // pick and 7 available including 0 gives 6 >= 6, so the box is checked again. That re-runs
    // this handler with on true, which keeps zero in both tickets.
    if (!on && ticket_selection->MaxHighlighted() >= ticket_selection->AvailableCount() - 1) {
        chk_include_zero->setChecked(true);
        return;
    }
    ticket_selection->SetStartAtZero(on);
    // Both tickets start at the same number, so rules are drawn from the same range as the
    // selection.
    ticket_sequences->SetStartAtZero(on);
}

// ---------------------------------------------------------------------------
// "Options" page

void Tfrm_options::chk_renderedClick()
{
    // Asks only when the user turns the box on outside filling and the screen has fewer than 8
    // bits of colour.
    if (!Populated || !chk_rendered->isChecked() || ColourDepth() >= 8)
        return;
    const std::string text =
        Tr("You dont seem to have enough colours for rendered balls.") + "\n" + Tr("Continue anyway?");
    if (!AskYesNo(text))
        chk_rendered->setChecked(false);
}

void Tfrm_options::btn_img_folderClick()
{
    // The dialog starts at the current text. An empty result means it was cancelled, and the field
    // stays as it was.
    std::string folder = ChooseFolder(S(txt_bg_folder->text()));
    if (folder.empty())
        return;
    // The stored folder always ends in '/'.
    if (folder.back() != '/')
        folder += '/';
    txt_bg_folder->setText(Q(folder));
}

void Tfrm_options::FillLanguages()
{
    lst_language->clear();
    TTranslator &tr = GetTranslator();
    // Each entry keeps its section name as its data; the built-in language,
    // whose section is "DEFAULT", is named for what it is.
    for (const std::string &lang : tr.GetLanguages())
        lst_language->addItem(lang == "DEFAULT" ? QStringLiteral("English") : Q(lang), Q(lang));
    // The language is found by its data, compared without regard to case. If none matches, nothing
    // is selected.
    lst_language->setCurrentIndex(lst_language->findData(Q(tr.Language()), Qt::UserRole, Qt::MatchFixedString));
}

void Tfrm_options::lst_languageSelect()
{
    // The translator switches at once, but the message says the choice takes effect after a
    // restart.
    GetTranslator().SetLanguage(S(lst_language->currentData().toString()));
    Info(Tr("please restart the application for the language choice to take effect"));
}

// ---------------------------------------------------------------------------
// "Sequences" page

namespace {
std::string TypeText(int type)
{
    // Gives the text of a sequence type number, the same text the type combo offers.
    std::string text;
    SequenceTypeToText(type, text);
    return text;
}
} // namespace

void Tfrm_options::FillRules()
{
    lst_rules->clear();
    // Nil entries are skipped, so list lines count only non-nil rules.
    TLotterySequenceList &list = *Prefs->Sequences;
    for (int i = list.FirstIndex(); i <= list.LastIndex(); ++i) {
        TLotterySequence *rule = list.Sequence(i);
        if (!rule)
            continue;
        lst_rules->addItem(RuleLine(*rule));
    }
}

QString Tfrm_options::RuleLine(const TLotterySequence &rule)
{
    // Example: a rule named "Main" picking 6 at random reads "Main - 6 random", with the type in
    // its translated text.
    return Q(rule.Name + " - " + std::to_string(rule.HowMany) + " " + TypeText(rule.SequenceType));
}

void Tfrm_options::lstTypeChange()
{
    // Marks are cleared first, so numbers of the previous type do not carry over.
    ticket_sequences->ClearMarks();
    switch (TextToSequenceType(S(lstType->currentText()))) {
    case 0: // random
        ticket_sequences->SetEnabled(false);
        break;
    case 1: // range: two numbers mark the ends
        ticket_sequences->SetEnabled(true);
        ticket_sequences->SetMarkOnClick(true);
        ticket_sequences->SetMaxHighlighted(2);
        ticket_sequences->SetMarkCheckingEnabled(true);
        break;
    default: // numbers: any count
        ticket_sequences->SetEnabled(true);
        ticket_sequences->SetMarkOnClick(true);
        ticket_sequences->SetMarkCheckingEnabled(false);
        break;
    }
}

void Tfrm_options::lst_rulesClick()
{
    // A click away from any selected line changes nothing.
    const int line = SelectedLine();
    if (line < 0)
        return;
    btn_replace->setEnabled(true);
    TLotterySequenceList &list = *Prefs->Sequences;
    TLotterySequence *rule = list.Sequence(list.FindNonNil(line));
    if (!rule)
        return;
    TMisclib::SelectComboItem(lstType, TypeText(rule->SequenceType));
    // Configures the ticket for the rule's type and clears it before the rule's numbers are
    // marked.
    lstTypeChange();
    // An index outside the list selects nothing, as with a count the list does not offer.
    lst_how_many->setCurrentIndex(rule->HowMany >= 1 && rule->HowMany <= lst_how_many->count()
                                    ? rule->HowMany - 1
                                    : -1);
    txt_seq_name->setText(Q(rule->Name));
    chk_seq_Reuse->setChecked(rule->Reuse);
    chk_seq_sort->setChecked(rule->Sort);
    chk_seq_own_balls->setChecked(rule->OwnBalls);
    // Random rules show no numbers, and the ticket stays disabled for them.
    if (rule->SequenceType != 0 && rule->Numbers) {
        TIntList &numbers = *rule->Numbers;
        for (int i = numbers.FirstIndex(); i <= numbers.LastIndex(); ++i)
            if (numbers.HasValue(i))
                ticket_sequences->SetHighlighted(numbers.GetValue(i), true);
    }
}

void Tfrm_options::AddOrReplaceRule(bool replace)
{
    // Counts and types come from the combos, so empty text means nothing was chosen.
    const std::string howMany = S(lst_how_many->currentText());
    const std::string typeText = S(lstType->currentText());
    if (howMany.empty()) {
        Info(Tr("Please select how many balls in this sequence"));
        return;
    }
    if (typeText.empty()) {
        Info(Tr("PLease select a sequence type"));
        return;
    }
    const int line = SelectedLine();
    if (replace && line < 0) {
        Info(Tr("Please select an item to replace"));
        return;
    }
    const int type = TextToSequenceType(typeText);
    // The count's text is one of the list's items 1 to MaxPickCount, so it converts.
    const int count = std::stoi(howMany);
    const int marked = ticket_sequences->HighlightCount();
    if (type == 1 && marked < 2) {
        Info(Tr("Please select the two numbers that mark your range"));
        return;
    }
    // A numbers rule needs more marked numbers than it picks. Example: picking 6 needs at least 7
    // marked.
    if (type == 2 && marked <= count) {
        Info(Tr("You must select more numbers"));
        return;
    }

    auto rule = std::make_unique<TLotterySequence>();
    rule->SequenceType = type;
    rule->HowMany = count;
    // The rule takes ownership of the list of marked numbers the ticket returns.
    rule->Numbers.reset(ticket_sequences->GetHighlightedList());
    rule->Reuse = chk_seq_Reuse->isChecked();
    rule->Sort = chk_seq_sort->isChecked();
    rule->OwnBalls = chk_seq_own_balls->isChecked();
    rule->Name = S(txt_seq_name->text());
    // The list shows the rule as it is kept, its typed name too.
    const QString lineText = RuleLine(*rule);

    TLotterySequenceList &list = *Prefs->Sequences;
    // Adding appends both a line and a rule, which keeps line order equal to non-nil rule order.
    if (!replace) {
        lst_rules->addItem(lineText);
        list.Add(rule.release());
        return;
    }
    // The selected line is mapped to its rule's index, which skips nil entries.
    const int index = list.FindNonNil(line);
    // A pool of its own stays one (the page has no box for it).
    if (const TLotterySequence *old = list.Sequence(index))
        rule->Apart = old->Apart;
    lst_rules->item(line)->setText(lineText);
    // The new rule is stored at the same index, and its line text was updated just before.
    list.Put(index, rule.release());
}

int Tfrm_options::SelectedLine() const
{
    const QList<QListWidgetItem *> items = lst_rules->selectedItems();
    // Returns -1 when no line is selected, which the handlers check before using the line.
    return items.isEmpty() ? -1 : lst_rules->row(items.first());
}

void Tfrm_options::btnAddClick() { AddOrReplaceRule(false); }

void Tfrm_options::btn_replaceClick() { AddOrReplaceRule(true); }

void Tfrm_options::btnDeleteClick()
{
    const int line = SelectedLine();
    if (line < 0) {
        Info(Tr("Nothing selected to delete"));
        return;
    }
    // The rule and its line are removed together, so the list and the lines stay in step.
    Prefs->Sequences->DeleteNonNil(line);
    delete lst_rules->takeItem(line);
    // As after any removal, no line is selected now.
    lst_rules->clearSelection();
    lst_rules->setCurrentRow(-1);
    // Replace stays enabled while lines remain; AddOrReplaceRule then asks for a selection.
    if (lst_rules->count() == 0)
        btn_replace->setEnabled(false);
}
