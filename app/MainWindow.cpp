#include "app/MainWindow.h"
#include "app/Version.h"
#include "app/AnimationClock.h"

#include "core/AppInfo.h"
#include "core/pick/PickRecord.h"
#include "controls/BalloonHint.h"
#include "controls/ChevronButton.h"
#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "display/ballGrid.h"
#include "app/PickedWindow.h"
#include "core/storage/PickHistory.h"
#include "core/storage/PickPools.h"
#include "app/PickReplay.h"
#include "help/AboutBox.h"
#include "help/HtmlHelp.h"
#include "desktop/Desktop.h"
#include "core/lang/language.h"
#include "lang/Localiser.h"
#include "machine/Machine.h"
#include "options/options.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Guard.h"
#include "platform/ScreenFit.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include "core/storage/PickGroups.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Every text goes through the translator as std::string.
std::string Tr(const std::string &text) { return Translate(text); }

const QColor kGoColour(0xC4, 0xFF, 0xC7);
// The rack's slot markers, in layout units.
constexpr int kMarkerHeight = 5;
constexpr int kMarkerWidth = 9;
const QColor kStopColour(0xFF, 0xCA, 0xCA);

void Remember(std::vector<std::string> &list, const std::string &text)
{
    if (list.size() >= 200)
        list.erase(list.begin());
    list.push_back(text);
}

// A ticket is made without a parent and put into the window here, with its
// start values; it paints once, when the window is shown.
void ApplyTicketStartValues(TLotteryTicket *t, QWidget *parent, int left, int top)
{
    t->SetParent(parent);
    t->SetBounds(left, top, 153, 337);
    t->SetColumns(5);
    t->SetMaxNumbers(49);
    t->SetMaxHighlighted(6);
    t->SetStyle(LtsRendered);
    t->SetHideStyle(LthsHide);
    t->SetEnableBonus(true);
    t->SetMaxBonusHighlighted(1);
    t->SetBonusColour(clBlue);
    t->SetBonusTextColour(clWhite);
    t->SetCamelotCellspacing(3);
    t->SetCamelotLineColor(clRed);
    t->SetCamelotLineThickness(2);
    t->SetTextEnabled(true);
    t->SetMarkOnClick(false);
    t->SetMarkCheckingEnabled(false);
    t->SetAutoResize(false);
    t->SetLocked(false);
    t->SetStartAtZero(false);
    t->SetBonusOverlapsNumbers(false);
    t->SetBorderVisible(false);
}

ChevronButton *MakeButton(QWidget *parent, const char *name, int l, int t, const char *caption, const char *hint,
                          const QColor &bg)
{
    return MakeChevronButton(parent, name, caption, hint, l, t, 89, 25, bg);
}
} // namespace

namespace {
// The window's own text, which the buttons' captions are drawn in; the
// tickets and the rack draw their numbers in Arial of their own.
const QString kWindowFontFamily = QStringLiteral("Arial");
// The status line.
const QString kStatusFontFamily = QStringLiteral("MS Sans Serif");
} // namespace

QStringList Tfrm_lotora::FontFamilies()
{
    return {kWindowFontFamily, kStatusFontFamily};
}

Tfrm_lotora::Tfrm_lotora(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frm_lotora");
    setWindowTitle("Number Lotora");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Any size from the designed one up: the layout scales with the window.
    setMinimumSize(designSize_);
    resize(designSize_);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    setPalette(pal);
    QFont f(kWindowFontFamily);
    f.setPixelSize(13);
    setFont(f);
    SetHelpContext(this, 1);

    // The machine and the rack are drawn once, when they are set up, not
    // after each of their start values. They are made before the tickets,
    // whose first text measuring needs the font database, so that it has
    // that much longer to load on its worker (platform/FontWarmUp.h). No
    // control overlaps another, so the order changes nothing drawn.
    Machine = std::make_unique<TMachineModel>();
    Machine->Apply(MainWindowMachine);
    machine_view = new TLotteryMachine(*Machine, this);
    machine_view->setObjectName("machine_view");
    machine_view->setToolTip("drag the mouse to change release angle");
    machine_view->SetBackgroundColor(ColorToQColor(clBtnFace));
    machine_view->SetMachineColor(Qt::black);
    machine_view->setGeometry(168, 8, MainWindowMachine.Side, MainWindowMachine.Side);
    machine_view->OnReleaseAngleChosen = [this](int angle) {
        Machine->SetReleaseAngle(angle);
        machine_view->update();
        MachineReleaseAngleChanged();
    };
    Clock = new TAnimationClock(*Machine, *machine_view, this);
    Clock->OnMachineEvent = [this](const TMachineEvent &e) {
        switch (e.Kind) {
        case TMachineEvent::BallDropped: MachineBallDropped(e.Ball); break;
        case TMachineEvent::BallReactivated: MachineBallReactivated(e.Ball); break;
        case TMachineEvent::AllBallsDropped: MachineAllBallsDropped(); break;
        case TMachineEvent::SelectStart: MachineSelectStart(); break;
        case TMachineEvent::BallEjected: MachineBallEjected(); break;
        case TMachineEvent::SelectBall: MachineSelectBall(e.Ball); break;
        case TMachineEvent::SelectSequence: MachineSelectSequence(e.SequenceNumber, e.Sequence); break;
        case TMachineEvent::SequenceIncomplete: MachineSequenceIncomplete(); break;
        case TMachineEvent::Stopped: break;
        case TMachineEvent::SelectFinish: MachineSelectFinish(); break;
        }
    };

    ball_rack = new TBallRack(this);
    ball_rack->setObjectName("ball_rack");
    ball_rack->SetBounds(168, 296, 273, 50);
    ball_rack->SetHint("picked numbers");
    ball_rack->SetColor(clBtnFace);
    ball_rack->SetBorderVisible(true);
    ball_rack->SetNSlots(6);
    ball_rack->SetMarkerColourOff(clGray);
    ball_rack->SetMarkerColourLit(0x0080FFFF);
    ball_rack->SetMarkerHeight(kMarkerHeight);
    ball_rack->SetMarkerWidth(kMarkerWidth);
    ball_rack->SetMode(rmNone);
    ball_rack->SetStyle(brPlain);
    ball_rack->OnClick = [this] { RackClick(); };
    ball_rack->OnSortingFinished = [this](TBallRack *) { RackSortingFinished(); };
    ball_rack->OnAddingFinished = [this](TBallRack *) { RackAddingFinished(); };
    Clock->DriveRack(*ball_rack);

    ticket_serving = new TLotteryTicket(nullptr);
    ticket_serving->setObjectName("ticket_serving");
    ticket_serving->SetHint("balls waiting to be dropped");
    ApplyTicketStartValues(ticket_serving, this, 8, 8);

    ticket_receiving = new TLotteryTicket(nullptr);
    ticket_receiving->setObjectName("ticket_receiving");
    ticket_receiving->SetHint("balls that have been dropped");
    ApplyTicketStartValues(ticket_receiving, this, 456, 0);

    btn_about = MakeButton(this, "btn_about", 621, 0, "About...", "Whats it all about then Alfie?", QColor(0xFF, 0xFF, 0x80));
    {
        QFont bf = btn_about->font();
        bf.setBold(true);
        btn_about->setFont(bf);
        btn_about->SetTextColour(QColor(0, 0, 0xA0));
    }
    btn_quit = MakeButton(this, "btn_quit", 622, 32, "Quit", "Quit", kStopColour);
    btn_options = MakeButton(this, "btn_options", 621, 64, "&Options", "Customise the way lotora behaves",
                             QColor(0xFF, 0xC9, 0x93));
    btn_go = MakeButton(this, "btn_go", 621, 224, "Go", "Starts the machine rolling", kGoColour);
    btn_fullscreen = MakeChevronButton(this, "btn_fullscreen", "Full screen",
                                       "Fill the whole screen, or go back to a window (F11)", 617, 96, 93, 25,
                                       QColor(0xE0, 0xE0, 0xE0));
    OnClicked(btn_fullscreen, [this] { ToggleFullScreen(); });
    {
        auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
        connect(f11, &QShortcut::activated, this, [this] { Guarded([this] { ToggleFullScreen(); }); });
    }
    {
        // Ctrl+C copies the last pick, as a click on the rack does.
        auto *copy = new QShortcut(QKeySequence::Copy, this);
        connect(copy, &QShortcut::activated, this, [this] { Guarded([this] { Session->CopyPick(); }); });
    }
    OnClicked(btn_about, [this] { btn_aboutClick(); });
    OnClicked(btn_quit, [this] { btn_quitClick(); });
    OnClicked(btn_options, [this] { btn_optionsClick(); });
    OnClicked(btn_go, [this] { btn_goClick(); });
    btn_quick = MakeButton(this, "btn_quick", 621, 192, "Quick pick",
                           "Picks at once: the same machine, run without showing its frames", kGoColour);
    OnClicked(btn_quick, [this] { btn_quickClick(); });
    btn_history = MakeButton(this, "btn_history", 621, 128, "&History", "The picks kept so far, draws and statistics (Ctrl+H)",
                             QColor(0xC9, 0xE0, 0xFF));
    OnClicked(btn_history, [this] { btn_historyClick(); });
    {
        auto *ctrlH = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
        connect(ctrlH, &QShortcut::activated, this, [this] { Guarded([this] { btn_historyClick(); }); });
    }
    // The keyboard starts at Go; Tab goes through the buttons top to bottom,
    // then from Go to the drum (its release point turns with the arrows) and
    // the rack below it, and round to the top button again.
    setTabOrder(btn_options, btn_fullscreen);
    setTabOrder(btn_fullscreen, btn_history);
    setTabOrder(btn_history, btn_quick);
    setTabOrder(btn_quick, btn_go);
    setTabOrder(btn_go, machine_view);
    setTabOrder(machine_view, ball_rack);
    btn_go->setFocus();

    pnl_status = new QLabel(this);
    pnl_status->setObjectName("pnl_status");
    pnl_status->setGeometry(0, height() - 20, width(), 20);
    pnl_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnl_status->setIndent(4);
    {
        QFont sf(kStatusFontFamily);
        sf.setPixelSize(11);
        pnl_status->setFont(sf);
    }
    pnl_status->setToolTip("useful messages");
    pnl_status->setText("Press \"Go\" to start the machine");

    MakeBonusLegend();

    timer_flasher.setInterval(400);
    connect(&timer_flasher, &QTimer::timeout, this, [this] { Guarded([this] { timer_flasherTimer(); }); });
    SetFlashing(true);

    BubbleHint1 = new BalloonHint(this);
    BubbleHint1->SetPause(400);
    HtmlHelp1 = new THtmlHelp(this);
    HtmlHelp1->SetHelpSection("lotora");
    Localiser1 = new TLocaliser(this);

    Guarded([this] { FormCreate(); });
}

Tfrm_lotora::~Tfrm_lotora() { FormDestroy(); }

void Tfrm_lotora::SetWindows(Tfrm_options *options, TAboutBox *about, TfrmPicked *picked)
{
    options_ = options;
    about_ = about;
    picked_ = picked;
    // The history window's Replay runs its row here.
    if (picked_)
        picked_->OnReplay = [this](const THistoryRow &row, std::string &reason) { return ReplayPick(row, reason); };
    if (options_)
        options_->DrumWidth = Machine->GetSide();
    if (picked_) {
        picked_->CurrentProfile = [this] { return Prefs->ProfileName; };
        picked_->CurrentPools = [this] { return PickPools(*Prefs); };
        // Earlier picks are shown from the start.
        if (picked_->History() && !picked_->History()->Rows().empty())
            btn_historyClick();
    }
}

void Tfrm_lotora::PlacePickedWindow()
{
    // Placed before it is shown: a window moved after showing, while its
    // frame is not known yet, lands with its frame a title bar too high and
    // covers the status bar.
    // Below the main window where it fits, else beside it, else inside the
    // screen over it (full screen leaves no room beside it).
    const QRect frame = frameGeometry();
    const QRect area = AvailableArea(this);
    const QSize room = RoomFor(picked_, area);
    picked_->resize(std::min(frame.width(), room.width()), std::min(picked_->height(), room.height()));
    const QMargins m = FrameAllowance(picked_);
    const QSize pickedFrame = picked_->size().grownBy(m);
    picked_->move(BesideOrInside(frame, pickedFrame, area));
}

void Tfrm_lotora::btn_historyClick()
{
    if (!picked_)
        return;
    if (!picked_->isVisible())
        PlacePickedWindow();
    picked_->SetRendered(Prefs->Rendered);
    picked_->Refresh();
    picked_->ShowOnDemand();
}

void Tfrm_lotora::FormCreate()
{
    SetAppInfo(LOTORA_VERSION_MAJOR, LOTORA_VERSION_REST, "Number Lotora", kAppCopyright, kAppWebAddress);
    FlashOn = false;
    Prefs = std::make_unique<TLotteryPrefs>();
    GoCaption = Tr("&Go");
    btn_go->setText(QString::fromStdString(GoCaption));
    StopCaption = Tr("&Stop");
    PickedRows = 0;
    Session = std::make_unique<TPickSession>(static_cast<TPickView &>(*this), *Prefs);
    ticket_serving->ShowMarks(&Session->ServingMarks());
    ticket_receiving->ShowMarks(&Session->ReceivingMarks());
}

void Tfrm_lotora::FormActivate()
{
    // Start-up calls this once, before the window is shown, so the profile
    // is loaded whether or not a window manager ever activates the window.
    // Set first: a failed step must not be tried again by a later call.
    if (Activated)
        return;
    Activated = true;
    Prefs->Load(Prefs->ProfileName);
    ReportDamage();
    Machine->SetReleaseAngle(Prefs->ReleaseAngle);
    ApplyPrefs();
}

void Tfrm_lotora::ReportDamage()
{
    const TPrefsDamage &d = Prefs->Damage;
    if (d.Empty())
        return;
    // The same damage is met by every load until the file is saved again.
    const std::string key = d.Detail + "\n" + std::to_string(d.Line);
    if (key == reportedDamage_)
        return;
    reportedDamage_ = key;
    const std::string file = Prefs->FileName().find('/') != std::string::npos
                                 ? Prefs->FileName()
                                 : ProgramFolder() + Prefs->FileName();
    std::string text = d.Line > 0 ? Tr("The settings file #" + file + "# is damaged at line #" +
                                       std::to_string(d.Line) + "#: #" + d.Detail + "#")
                                  : Tr("The settings file #" + file + "# is damaged: #" + d.Detail + "#");
    text += "\n\n" + Tr("The program goes on with the settings it could read and the defaults for the rest.");
    text += "\n\n" + (d.KeptAs.empty()
                           ? Tr("No copy of the damaged file could be made, so it will not be replaced.")
                           : Tr("The damaged file was kept as #" + d.KeptAs + "#"));
    ShowErrorBox(text);
}

void Tfrm_lotora::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    SetFlashing(false);
    ball_rack->SetMode(rmNone);
    Clock->StopMachine();
    // The session's ticket marks go before the tickets do: they keep a copy.
    ticket_serving->ShowMarks(nullptr);
    ticket_receiving->ShowMarks(nullptr);
    TMisclib::ProcessPendingMessages();
    TMisclib::StopSound();
}

void Tfrm_lotora::closeEvent(QCloseEvent *e)
{
    // The close box ends the program without saving; only Quit saves.
    QWidget::closeEvent(e);
    if (e->isAccepted())
        Terminate();
}

void Tfrm_lotora::keyPressEvent(QKeyEvent *e)
{
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    if (plain && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Guarded([this] { btn_goClick(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tfrm_lotora::ApplyPrefs()
{
    Muted = Prefs->Mute;
    ticket_receiving->ApplyPrefs(*Prefs);
    if (Prefs->Rendered)
        ticket_receiving->SetStyle(LtsMarkedRendered);
    ticket_serving->ApplyPrefs(*Prefs);
    ball_rack->ApplyPrefs(*Prefs);
    const int tubes = Prefs->InputTubes;
    Clock->Apply(Machine->Settings().WithPrefs(*Prefs));
    // Input tubes that do not fit across the drum with this ball size (an
    // edited file): the machine uses as many as fit, and that is said once.
    const TMachineModel &machine = *Machine;
    const int radius = machine.GetBallRadius();
    if (tubes > TMachineSettings::TubesThatFit(machine.GetSide(), radius)) {
        Prefs->InputTubes = machine.GetInputTubes();
        if (std::make_pair(tubes, radius) != reportedTubes_) {
            reportedTubes_ = {tubes, radius};
            ShowErrorBox(TubesWontFitText(tubes, radius) + " " +
                         Tr("#" + std::to_string(Prefs->InputTubes) + "# input tubes are used instead."));
        }
    }

    // Fit the window to the receiving ticket: the gap below it is never
    // smaller than the gap above it. The window never shrinks here.
    // Worked out at scale 1.
    const QRect ticket = DesignRect(ticket_receiving);
    const int T = ticket.top();
    const int H = ticket.height();
    const int S = DesignRect(pnl_status).height();
    const int C = designSize_.height();
    if (C - H - T - S < T) {
        const int client = 2 * T + H + S;
        designSize_.setHeight(client);
        setMinimumSize(SmallestSize());
        if (layoutScale_ == 1.0 && !isFullScreen() && !isMaximized())
            resize(designSize_);
        SetDesignRect(pnl_status, QRect(0, client - S, designSize_.width(), S));
        QRect rack = DesignRect(ball_rack);
        rack.moveTop(client - S - rack.height() - 10);
        SetDesignRect(ball_rack, rack);
    }
    PlaceBonusLegend();
}

// ---------------------------------------------------------------------------
// Window size

namespace {
// A control's font size in pixels (0: none known).
int FontPixelsOf(QWidget *w)
{
    return std::max(0, w->font().pixelSize());
}

int Scaled(int v, double f)
{
    return int(std::lround(v * f));
}
} // namespace

Tfrm_lotora::TDesignPlace &Tfrm_lotora::Design(QWidget *w)
{
    for (TDesignPlace &d : design_)
        if (d.Widget == w)
            return d;
    design_.push_back(TDesignPlace{w, w->geometry(), FontPixelsOf(w)});
    return design_.back();
}

QRect Tfrm_lotora::DesignRect(QWidget *w)
{
    return design_.empty() ? w->geometry() : Design(w).Rect;
}

void Tfrm_lotora::SetDesignRect(QWidget *w, const QRect &r)
{
    if (design_.empty()) {
        if (auto *t = dynamic_cast<TLotteryTicket *>(w))
            t->SetBounds(r.x(), r.y(), r.width(), r.height());
        else
            w->setGeometry(r);
        return;
    }
    Design(w).Rect = r;
    PlaceScaled();
}

void Tfrm_lotora::SetLayoutScale(double f)
{
    f = std::clamp(f, minLayoutScale_, 8.0);
    if (design_.empty()) {
        if (f == layoutScale_)
            return;
        // The designed places, taken once while the layout is at scale 1.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isWindow())
                Design(w);
    }
    layoutScale_ = f;
    PlaceScaled();
}

void Tfrm_lotora::PlaceScaled()
{
    const double f = layoutScale_;
    // The layout keeps its proportions: centred, the status bar along the
    // bottom of the whole window.
    const int ox = std::max(0, (width() - Scaled(designSize_.width(), f)) / 2);
    const int oy = std::max(0, (height() - Scaled(designSize_.height(), f)) / 2);
    for (const TDesignPlace &d : design_) {
        QWidget *w = d.Widget;
        if (!w)
            continue;
        if (d.FontPixels > 0) {
            QFont font = w->font();
            font.setPixelSize(Scaled(d.FontPixels, f));
            w->setFont(font);
        }
        QRect r(ox + Scaled(d.Rect.x(), f), oy + Scaled(d.Rect.y(), f), Scaled(d.Rect.width(), f),
                Scaled(d.Rect.height(), f));
        if (w == pnl_status)
            r = QRect(0, height() - r.height(), width(), r.height());
        // The tickets and the rack draw their content (text, lines, the
        // rack's markers and its balls' steps) in layout units.
        if (w == ball_rack)
            ball_rack->SetLayoutScale(f);
        else if (w == ticket_serving || w == ticket_receiving)
            static_cast<TLotteryTicket *>(w)->SetLayoutScale(f);
        // The drum stays round; its model keeps its size in drum units.
        if (w == machine_view)
            r.setHeight(r.width());
        if (w == ball_rack)
            ball_rack->SetBounds(r.x(), r.y(), r.width(), r.height());
        else if (w == ticket_serving || w == ticket_receiving)
            static_cast<TLotteryTicket *>(w)->SetBounds(r.x(), r.y(), r.width(), r.height());
        else
            w->setGeometry(r);
    }
}

void Tfrm_lotora::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Guarded([this] {
        SetLayoutScale(std::min(double(width()) / designSize_.width(), double(height()) / designSize_.height()));
    });
}

void Tfrm_lotora::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void Tfrm_lotora::PlaySound(const std::string &fileName)
{
    if (Muted)
        return;
    Remember(SoundsRequested, fileName);
    TMisclib::PlaySoundFile(fileName);
}

std::string Tfrm_lotora::StatusText() const { return pnl_status->text().toStdString(); }

void Tfrm_lotora::SetStatus(const std::string &text)
{
    const std::string shown = replay_ ? Tr("Replay") + ": " + text : text;
    pnl_status->setText(QString::fromStdString(shown));
    Remember(StatusHistory, shown);
}

void Tfrm_lotora::btn_quitClick()
{
    // A replay gives the user's profile back before it is saved.
    if (replay_)
        Session->StopPicking();
    // Quit always ends the program: a save that fails (a full disk, a name
    // the file cannot hold) is reported once, then the program ends.
    if (!Terminating() && Prefs && !Prefs->Loaded()) {
        // Settings never loaded are no one's: saving them would put zeros
        // over the user's profile. A fault of the program, noted once.
        if (!toldUnloadedSave_)
            qWarning("lotora: the settings were never loaded, so they are not saved over %s",
                     Prefs->FileName().c_str());
        toldUnloadedSave_ = true;
    } else if (!Terminating() && Prefs) {
        Guarded([this] { Prefs->Save(Prefs->ProfileName); });
    }
    Terminate();
    TMisclib::ProcessPendingMessages();
}

void Tfrm_lotora::btn_aboutClick()
{
    btn_about->setEnabled(false);
    SetFlashing(false);
    if (about_)
        about_->exec();
    SetFlashing(true);
    btn_about->setEnabled(true);
}

void Tfrm_lotora::btn_optionsClick()
{
    btn_options->setEnabled(false);
    SetFlashing(false);
    // The angle dragged in the drum is the profile's angle now.
    const std::uint16_t angle = std::uint16_t(Machine->GetReleaseAngle());
    if (options_) {
        if (options_->Prefs->ProfileName == Prefs->ProfileName)
            options_->Prefs->ReleaseAngle = angle;
        options_->Execute();
    }
    if (options_ && options_->SaveFailed) {
        // The file holds the old values: the session keeps the user's.
        Prefs->Assign(*options_->Prefs);
    } else {
        Prefs->Load(Prefs->GetCurrentProfileName());
        ReportDamage();
    }
    Prefs->ReleaseAngle = angle;
    ApplyPrefs();
    SetFlashing(true);
    btn_options->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Pick workflow: the session decides, the window shows.

void Tfrm_lotora::btn_goClick()
{
    // The settings are loaded before the first pick even when the window was
    // never activated (no window manager): the late activation would apply
    // them in the middle of the pick.
    FormActivate();
    Session->GoStop();
}

// A pick not over after this many frames (hours of model time) is stuck.
constexpr long kQuickPickFrames = 100000;

void Tfrm_lotora::btn_quickClick()
{
    if (Session->Running())
        return;
    FormActivate();
    Session->QuickPick();
    RunQuickPicks();
}

void Tfrm_lotora::RunQuickPicks()
{
    try {
        while (quickDue_) {
            quickDue_ = false;
            Clock->RunHeadless(kQuickPickFrames);
            // Each pick ends by starting the next or by stopping the run; one
            // that did neither never finished.
            if (Session->Running() && !quickDue_)
                Session->StopPicking();
        }
    } catch (...) {
        // A failure half way (reported by the caller's guard) leaves the
        // window idle, not on a run nothing drives.
        Clock->StopMachine();
        if (Session->Running())
            Session->StopPicking();
        throw;
    }
}

void Tfrm_lotora::StartPicking(bool warmUp)
{
    btn_go->setToolTip(QString::fromStdString(Tr("Stop the machine")));
    SetFlashing(false);
    if (!replay_)
        ForgetReplay();
    // The session has cleared the receiving ticket's marks.
    ticket_receiving->Redraw();
    ApplyPrefs();
    if (replay_)
        StartReplayedPick();
    ball_rack->ClearRack();
    btn_go->setText(QString::fromStdString(StopCaption));
    btn_go->SetBGColour(kStopColour);
    btn_about->setEnabled(false);
    btn_options->setEnabled(false);
    btn_quick->setEnabled(false);
    if (warmUp)
        SetStatus(Tr("Machine is warming up") + ".....");
    if (Session->Quick()) {
        quickDue_ = true;
        return;
    }
    Clock->StartMachine();
    ball_rack->SetMode(rmSelecting);
}

void Tfrm_lotora::StopPicking()
{
    ball_rack->SetMode(rmNone);
    Clock->StopMachine();
    btn_go->setText(QString::fromStdString(GoCaption));
    btn_go->SetBGColour(kGoColour);
    btn_go->setToolTip(QString::fromStdString(Tr("Starts the machine rolling")));
    SetFlashing(true);
    btn_about->setEnabled(true);
    btn_options->setEnabled(true);
    btn_quick->setEnabled(true);
    quickDue_ = false;
    if (replay_)
        EndReplay();
}

void Tfrm_lotora::StopRack() { ball_rack->SetMode(rmNone); }

void Tfrm_lotora::SortRack()
{
    if (!Session->Quick()) {
        ball_rack->SortRack();
        return;
    }
    ball_rack->SortNow();
    ball_rack->Redraw();
    Session->RackSortingFinished();
}

void Tfrm_lotora::ShowMessage(const std::string &text) { ShowMessageBox(text); }

void Tfrm_lotora::CopyToClipboard(const std::string &text) { SetClipboardText(text); }

void Tfrm_lotora::SelectNow() { Clock->SelectNow(); }

bool Tfrm_lotora::MachineRunning() const { return Machine->Running(); }

bool Tfrm_lotora::RackAdding() const { return ball_rack->Mode() == rmAdding; }

bool Tfrm_lotora::RackStill() const { return ball_rack->Mode() == rmNone; }

void Tfrm_lotora::SetFlashing(bool on)
{
    flashing_ = on;
    // Nobody sees a minimised or hidden window: the flasher sleeps until the
    // window is shown again.
    if (on && isVisible() && !isMinimized())
        timer_flasher.start();
    else
        timer_flasher.stop();
}

void Tfrm_lotora::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        SetFlashing(flashing_);
        ShowFullScreenCaption();
    }
}

void Tfrm_lotora::showEvent(QShowEvent *e)
{
    // Sent before the window is mapped: it opens inside the screen.
    Guarded([this] { FitIntoScreen(); });
    QWidget::showEvent(e);
    SetFlashing(flashing_);
}

void Tfrm_lotora::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    SetFlashing(flashing_);
}

void Tfrm_lotora::timer_flasherTimer()
{
    btn_go->SetTextColour(FlashOn ? Qt::red : Qt::black);
    FlashOn = !FlashOn;
}

void Tfrm_lotora::MachineBallDropped(int ball_num)
{
    if (Session->BallDropped(ball_num))
        ticket_serving->RedrawNumber(ball_num);
}

void Tfrm_lotora::MachineBallReactivated(int ball_num)
{
    if (Session->BallReactivated(ball_num))
        ticket_serving->RedrawNumber(ball_num);
}

void Tfrm_lotora::MachineAllBallsDropped() { Session->AllBallsDropped(); }

void Tfrm_lotora::MachineSelectStart() { Session->SelectStart(Machine->GetToSelectInStage()); }

void Tfrm_lotora::MachineBallEjected() { Session->BallEjected(); }

void Tfrm_lotora::MachineSelectBall(int ball_num)
{
    if (replay_)
        replay_->PickOrder.push_back(ball_num);
    if (Session->Quick())
        ball_rack->PutBall(ball_num);
    else
        ball_rack->AddBall(ball_num);
    Session->SelectBall(ball_num, Machine->GetToSelectInStage(), Machine->GetSelectedInStage());
    ticket_receiving->RedrawNumber(ball_num);
}

void Tfrm_lotora::MachineSelectFinish() { Session->SelectFinish(); }

void Tfrm_lotora::MachineReleaseAngleChanged()
{
    Prefs->ReleaseAngle = std::uint16_t(Machine->GetReleaseAngle());
}

void Tfrm_lotora::MachineSelectSequence(std::uint8_t seq_number, TLotterySequence *seq_obj)
{
    Session->SelectSequence(seq_obj ? seq_obj->Name : std::string(), seq_number);
}

void Tfrm_lotora::MachineSequenceIncomplete() { Session->SequenceIncomplete(); }

void Tfrm_lotora::RackAddingFinished() { Session->RackAddingFinished(); }

void Tfrm_lotora::RackSortingFinished() { Session->RackSortingFinished(); }

void Tfrm_lotora::RackClick() { Session->RackClick(); }

void Tfrm_lotora::AddPickedRow()
{
    // A replay logs nothing: its numbers are checked against the row's.
    if (replay_) {
        replay_->Finished = true;
        return;
    }
    if (!picked_)
        return;
    if (!picked_->isVisible()) {
        PlacePickedWindow();
        picked_->show();
    }
    picked_->SetRendered(Prefs->Rendered);
    ++PickedRows;
    const TRackContents &rack = Session->Rack();
    // The row keeps the pick's record: it can be replayed and verified.
    picked_->AddPick(rack.Numbers(), rack.GroupSizes(), Prefs->ProfileName, rack.Slots(),
                     TPickRecord::FromModel(*Machine).ToText());
}

// ---------------------------------------------------------------------------
// Full screen caption, bonus legend, the screen

void Tfrm_lotora::ShowFullScreenCaption()
{
    // In full screen the button says how to leave it.
    btn_fullscreen->setText(isFullScreen() ? Translate(QStringLiteral("E&xit full screen"))
                                           : Translate(QStringLiteral("Full screen")));
}

void Tfrm_lotora::MakeBonusLegend()
{
    bonus_legend = new QLabel(this);
    bonus_legend->setObjectName("bonus_legend");
    // Its texts are set, translated, with the profile; the localiser leaves it.
    bonus_legend->setProperty("decoration", true);
    bonus_legend->setTextFormat(Qt::RichText);
    bonus_legend->setAlignment(Qt::AlignCenter);
    QFont lf(kWindowFontFamily);
    lf.setPixelSize(10);
    bonus_legend->setFont(lf);
    bonus_legend->hide();
}

void Tfrm_lotora::PlaceBonusLegend()
{
    // Shown while the profile's pick has a bonus pool: which mark on the
    // receiving ticket is a main number and which a bonus number.
    const bool bonus = PickGroupSizes(*Prefs).size() > 1;
    const QString main = Translate(QStringLiteral("main numbers")).toHtmlEscaped();
    const QString extra = Translate(QStringLiteral("bonus numbers")).toHtmlEscaped();
    const QColor bonusColour = ColorToQColor(ticket_receiving->BonusColour());
    bonus_legend->setText(QStringLiteral("<span style=\"color:#000000\">&#9679;</span> %1 "
                                         "<span style=\"color:%2\">&#9679;</span> %3")
                              .arg(main, bonusColour.name(), extra));
    bonus_legend->setAccessibleName(Translate(QStringLiteral("main numbers")) + QStringLiteral(", ") +
                                    Translate(QStringLiteral("bonus numbers")));
    // Under the receiving ticket, above the status bar.
    const QRect ticket = DesignRect(ticket_receiving);
    const int statusTop = DesignRect(pnl_status).top();
    const int top = std::min(ticket.bottom() + 1, statusTop - 14);
    SetDesignRect(bonus_legend, QRect(ticket.left(), top, ticket.width(), std::max(0, statusTop - top)));
    bonus_legend->setVisible(bonus);
}

QSize Tfrm_lotora::SmallestSize() const
{
    return QSize(Scaled(designSize_.width(), minLayoutScale_), Scaled(designSize_.height(), minLayoutScale_));
}

void Tfrm_lotora::FitIntoScreen()
{
    if (isFullScreen() || isMaximized())
        return;
    // The layout shrinks below its designed size only where the screen has
    // no room for it (a small screen, a large scale factor).
    const QSize room = RoomFor(this, AvailableArea(this));
    const double fit = std::min(double(room.width()) / designSize_.width(), double(room.height()) / designSize_.height());
    minLayoutScale_ = std::clamp(fit, 0.25, 1.0);
    setMinimumSize(SmallestSize());
    KeepInsideScreen(this);
}
