#pragma once
// The lottery ball machine's view: a plain widget that paints the window-free
// machine (TMachineModel, core/machine/MachineModel.h) with QPainter.
//
// The view never changes the model. What it shows comes from the model (the
// drum, balls, paddles, tubes, the ball rolling out) and from the model's
// settings (numbers on the balls, plain or rendered balls, background
// pictures); what it adds is its own: the colours around and of the drum,
// the background pictures as they are loaded, and the release point chosen
// with the mouse (a drag) or the keys (the view is a Tab stop: Left and
// Right turn it a degree, Page Up and Page Down ten, Home and End to its
// anticlockwise and clockwise limits), which it reports
// (OnReleaseAngleChosen) for the window to set on the model. The animation
// clock (app/AnimationClock) advances the model and calls Advance after each
// shown frame, which asks for a repaint.
//
// Coordinates: the model is in drum units, a square of side Side. The view
// draws it into the largest square that fits its widget, centred, at the
// widget's size and the screen's pixel density, so a resize shows the drum at
// the new size with the next paint, whatever the model is doing.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMachineModel;
class TRenderedBalls;

class TLotteryMachine : public QWidget
{
public:
    explicit TLotteryMachine(const TMachineModel &model, QWidget *parent = nullptr);
    ~TLotteryMachine() override;

    const TMachineModel &Model() const { return model_; }

    // Takes the look from the model's settings (numbers on the balls, plain
    // or rendered balls, the background pictures); called after the model
    // took new settings.
    void SettingsChanged();
    QColor MachineColor() const { return machineColour_; }
    void SetMachineColor(const QColor &colour);
    QColor BackgroundColor() const { return backgroundColour_; }
    void SetBackgroundColor(const QColor &colour);

    // One frame was shown: counts frames for the background pictures (while
    // the machine runs) and asks for a repaint.
    void Advance();

    // The release angle chosen over an idle machine, 0 straight up,
    // clockwise: the angle under the mouse while the left button drags (each
    // move), or the angle a key turned it to (when it changed).
    std::function<void(int angle)> OnReleaseAngleChosen;

    // Degrees a key turns the release point: Left and Right, Page Up and
    // Page Down.
    static constexpr int KeyStep = 1, PageStep = 10;
    // The release angle `degrees` on from `angle` (clockwise when positive),
    // held within the arc the model takes: the release point goes round the
    // top of the drum and stops short of the bottom (160 to 200 degrees),
    // where no ball could be released.
    static int TurnedReleaseAngle(int angle, int degrees);

    // The background pictures.
    bool BackgroundEnabled() const { return backgroundEnabled_; }
    int BackgroundIndex() const { return backgroundIndex_; }
    std::size_t BackgroundFileCount() const { return backgroundFiles_.size(); }
    // Called on the GUI thread with a loaded picture (null: none could be
    // read, the plain disc shows).
    void BackgroundLoaded(const QImage &picture);

    // The machine's state for a screen reader: idle, dropping or selecting,
    // the balls in the drum, the balls picked and the release angle.
    QString StateText() const;
    // The drum's square in widget coordinates.
    QRect DrumRect() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // The drum's still picture (the colours around and of the drum, or the
    // background picture in the disc) at the widget's size and pixel
    // density, painted again when it changed. Opaque, so that a frame copies
    // it without blending.
    const QPixmap &DrumPicture();
    void PaintBackground(QPainter &p, const QSize &size);
    void DrawBall(QPainter &p, int number, int x, int y, int kind, int radius);
    int NumberFontSize(int digits, int radius);
    void ListBackgroundFiles();
    void RefreshBackground();
    void DragTo(const QPoint &point);
    // Tells the window and a screen reader of a chosen angle.
    void ChooseReleaseAngle(int angle);
    // Tells a screen reader of a changed state (StateText).
    void AnnounceState();
    void PaintFocusFrame(QPainter &p);

    const TMachineModel &model_;
    std::unique_ptr<TRenderedBalls> balls_;
    QPixmap drum_;
    bool drumValid_ = false;
    QColor machineColour_ = Qt::black;
    QColor backgroundColour_;
    QImage backgroundPicture_;
    bool backgroundEnabled_ = false;
    std::string backgroundFolder_;
    bool backgroundListed_ = false;
    std::vector<std::string> backgroundFiles_;
    int backgroundIndex_ = 0;
    int backgroundTicks_ = 0;
    // Font sizes of 1- to 3-digit numbers on balls of fontRadius_ pixels
    // (-1: not measured yet).
    std::array<int, 3> fontSizes_{-1, -1, -1};
    int fontRadius_ = -1;
    // The state a screen reader was last told of.
    QString announcedState_;
};
