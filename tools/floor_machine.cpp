// The yardstick for the CPU of a pick: the smallest Qt 6 Widgets program that
// paints what the main window's machine paints in a pick, the plain Qt way. A
// window of the main window's size holds a drum view of the machine's size and
// place; every 89 ms (the default animation interval) fifty balls move under
// gravity inside the drum, two sets of three paddles turn, and the view asks
// for a repaint with update(). Its paintEvent draws a cached picture of the
// drum at the screen's pixel density, the balls from cached pictures, the
// paddles, the hub and the tube bank with QPainter. Built with the same
// compiler and flags as the program; tools/measure_main_window.sh runs both
// in the same X server in turns.
//
// usage: floor_machine [--full]
//   --full: full screen, the drum scaled as the main window scales its layout.
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int DesignWidth = 718, DesignHeight = 376;
constexpr int DrumLeft = 168, DrumTop = 8, DrumSide = 281;
constexpr int BallRadius = 8, Balls = 50, FrameMs = 89;

struct Ball {
    double x, y, vx, vy;
    int colour;
};

class DrumView : public QWidget {
public:
    explicit DrumView(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> place(-80, 80), speed(-4, 4);
        for (int i = 0; i < Balls; ++i)
            balls_.push_back({place(random), place(random), speed(random), speed(random), i % 5});
    }

    // One frame of model time: paddles turn, balls fall and bounce.
    void Advance()
    {
        angle_ = (angle_ + 9) % 360;
        const double R = DrumSide / 2.0 - BallRadius;
        for (Ball &b : balls_) {
            const double nx = b.x + b.vx, ny = b.y + b.vy;
            if (nx * nx + ny * ny < R * R) {
                b.x = nx;
                b.y = ny;
                b.vy += 1.0;
            } else {
                const double len = std::hypot(b.x, b.y);
                const double ux = len > 0 ? -b.x / len : 0, uy = len > 0 ? -b.y / len : -1;
                const double dot = b.vx * ux + b.vy * uy;
                b.vx = (b.vx - 2 * dot * ux) * 0.8;
                b.vy = (b.vy - 2 * dot * uy) * 0.7;
                if (std::abs(b.vy) < 2)
                    b.vy -= 8; // a paddle throws it up again
            }
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double k = double(width()) / DrumSide;
        const qreal dpr = devicePixelRatioF();
        if (drum_.size() != size() * dpr || ballPixels_ != BallRadius * 2 * k * dpr)
            MakePictures(k, dpr);
        QPainter p(this);
        p.drawPixmap(0, 0, drum_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(k, k);
        const double R = DrumSide / 2.0;
        p.setPen(QPen(Qt::white, 1));
        for (int i = 0; i < 3; ++i) {
            const double a = qDegreesToRadians(double(360 - angle_ + 120 * i));
            p.drawLine(QPointF(R * std::cos(a), R * std::sin(a)),
                       QPointF((R - BallRadius) * std::cos(a), (R - BallRadius) * std::sin(a)));
        }
        for (const Ball &b : balls_)
            p.drawPixmap(QRectF(b.x - BallRadius, b.y - BallRadius, 2 * BallRadius, 2 * BallRadius),
                         ballPictures_[std::size_t(b.colour)], QRectF());
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i) {
            const double a = qDegreesToRadians(double(angle_ + 120 * i)), a5 = a + qDegreesToRadians(5.0);
            const QPointF tip((R - BallRadius) * std::cos(a), (R - BallRadius) * std::sin(a));
            const QPointF wedge[3] = {{R * std::cos(a), R * std::sin(a)}, tip, {R * std::cos(a5), R * std::sin(a5)}};
            p.drawPolygon(wedge, 3);
            p.drawLine(QPointF(0, 0), tip);
        }
        p.drawEllipse(QPointF(0, 0), BallRadius, BallRadius);
        p.drawRect(QRectF(-50, -R, 100, BallRadius));
    }

private:
    void MakePictures(double k, qreal dpr)
    {
        drum_ = QPixmap(size() * dpr);
        drum_.setDevicePixelRatio(dpr);
        drum_.fill(palette().color(QPalette::Window));
        {
            QPainter p(&drum_);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(0, 0, width(), height()));
        }
        ballPixels_ = BallRadius * 2 * k * dpr;
        const int side = std::max(1, int(std::lround(ballPixels_)));
        const QColor colours[] = {Qt::white, Qt::cyan, QColor(255, 160, 200), Qt::green, Qt::yellow};
        ballPictures_.clear();
        for (const QColor &c : colours) {
            QPixmap ball(side, side);
            ball.fill(Qt::transparent);
            QPainter p(&ball);
            p.setRenderHint(QPainter::Antialiasing);
            QRadialGradient shine(side * 0.35, side * 0.35, side * 0.6);
            shine.setColorAt(0, Qt::white);
            shine.setColorAt(1, c);
            p.setPen(Qt::NoPen);
            p.setBrush(shine);
            p.drawEllipse(QRectF(0, 0, side, side));
            ballPictures_.push_back(ball);
        }
    }

    std::vector<Ball> balls_;
    int angle_ = 30;
    QPixmap drum_;
    double ballPixels_ = 0;
    std::vector<QPixmap> ballPictures_;
};

class FloorWindow : public QWidget {
public:
    FloorWindow() : drum_(new DrumView(this))
    {
        setWindowTitle("Floor Machine");
        resize(DesignWidth, DesignHeight);
    }
    DrumView *Drum() const { return drum_; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The main window's layout: scaled to fit, centred.
        const double f = std::min(double(width()) / DesignWidth, double(height()) / DesignHeight);
        const int ox = int(std::lround((width() - DesignWidth * f) / 2));
        const int oy = int(std::lround((height() - DesignHeight * f) / 2));
        const int side = int(std::lround(DrumSide * f));
        drum_->setGeometry(ox + int(std::lround(DrumLeft * f)), oy + int(std::lround(DrumTop * f)), side, side);
    }

private:
    DrumView *drum_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FloorWindow w;
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, w.Drum(), [&w] { w.Drum()->Advance(); });
    frames.start(FrameMs);
    if (argc > 1 && std::strcmp(argv[1], "--full") == 0)
        w.showFullScreen();
    else
        w.show();
    return app.exec();
}
