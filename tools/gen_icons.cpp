// Writes the program's icon: a glass drum on a stand with coloured balls
// tumbling inside and one rolling out into the tray below.
//
//   gen_icons [folder]      (default: the current folder)
//
// One list of shapes in a 256 x 256 box is written both as the scalable
// lotora.svg and, painted with QPainter, as lotora-48.png, lotora-128.png
// and lotora-256.png. Run it from the source tree as `build/gen_icons
// dist/icons` to remake the committed files.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A filled shape: a circle (r > 0) or a closed polygon (points), filled flat
// or with a radial gradient from a light spot (highlight) to the colour.
struct TShape {
    double cx = 0, cy = 0, r = 0;
    std::vector<QPointF> points;
    QColor fill;
    QColor highlight;      // invalid: flat fill
    QColor stroke;         // invalid: no outline
    double strokeWidth = 0;
};

TShape Circle(double cx, double cy, double r, QColor fill, QColor highlight, QColor stroke, double w)
{
    TShape s;
    s.cx = cx, s.cy = cy, s.r = r, s.fill = fill, s.highlight = highlight, s.stroke = stroke,
    s.strokeWidth = w;
    return s;
}

TShape Polygon(std::vector<QPointF> points, QColor fill, QColor stroke = {}, double w = 0)
{
    TShape s;
    s.points = std::move(points), s.fill = fill, s.stroke = stroke, s.strokeWidth = w;
    return s;
}

TShape Ball(double cx, double cy, double r, const char *colour)
{
    QColor c(colour);
    return Circle(cx, cy, r, c, QColor(255, 255, 255), c.darker(160), 2);
}

std::vector<TShape> Icon()
{
    std::vector<TShape> s;
    // Stand under the drum and the tray the picked balls roll into.
    s.push_back(Polygon({{78, 190}, {178, 190}, {206, 240}, {50, 240}}, QColor("#5a6470"),
                        QColor("#2e343b"), 4));
    s.push_back(Polygon({{30, 236}, {226, 236}, {226, 250}, {30, 250}}, QColor("#8a5a2b"),
                        QColor("#4d3117"), 3));
    // Input tube on top of the drum.
    s.push_back(Polygon({{114, 4}, {142, 4}, {142, 36}, {114, 36}}, QColor("#cfd8e3"),
                        QColor("#2a4d7a"), 4));
    // The glass drum.
    s.push_back(Circle(128, 112, 96, QColor("#a9cbe8"), QColor("#f4fbff"), QColor("#2a4d7a"), 8));
    // Paddles: a cross through the centre.
    s.push_back(Polygon({{62, 104}, {194, 120}, {194, 128}, {62, 112}}, QColor("#6d7f94")));
    s.push_back(Polygon({{120, 46}, {128, 46}, {136, 178}, {128, 178}}, QColor("#6d7f94")));
    s.push_back(Circle(128, 116, 9, QColor("#3b4d63"), {}, {}, 0));
    // Balls tumbling, resting at the bottom, and one in the tray.
    s.push_back(Ball(96, 168, 21, "#e53935"));
    s.push_back(Ball(138, 174, 21, "#fdd835"));
    s.push_back(Ball(176, 148, 21, "#43a047"));
    s.push_back(Ball(82, 124, 19, "#1e88e5"));
    s.push_back(Ball(160, 82, 19, "#fb8c00"));
    s.push_back(Ball(100, 74, 17, "#8e24aa"));
    s.push_back(Ball(214, 218, 17, "#e53935"));
    return s;
}

QString Hex(const QColor &c) { return c.name(QColor::HexRgb); }

bool WriteSvg(const std::string &path, const std::vector<TShape> &shapes)
{
    QString defs, body;
    int gradients = 0;
    for (const TShape &s : shapes) {
        QString fill = Hex(s.fill);
        if (s.highlight.isValid()) {
            const QString id = QString("g%1").arg(++gradients);
            defs += QString("    <radialGradient id=\"%1\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\">\n"
                            "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                            "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
                            "    </radialGradient>\n")
                        .arg(id, Hex(s.highlight), fill);
            fill = "url(#" + id + ")";
        }
        QString paint = QString("fill=\"%1\"").arg(fill);
        if (s.stroke.isValid())
            paint += QString(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                         .arg(Hex(s.stroke))
                         .arg(s.strokeWidth);
        if (s.r > 0) {
            body += QString("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
                        .arg(s.cx)
                        .arg(s.cy)
                        .arg(s.r)
                        .arg(paint);
        } else {
            QString pts;
            for (const QPointF &p : s.points)
                pts += QString("%1%2,%3").arg(pts.isEmpty() ? "" : " ").arg(p.x()).arg(p.y());
            body += QString("  <polygon points=\"%1\" %2/>\n").arg(pts, paint);
        }
    }
    const QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                         "viewBox=\"0 0 256 256\">\n"
                         "  <title>Number Lotora</title>\n  <defs>\n" +
                         defs + "  </defs>\n" + body + "</svg>\n";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const QByteArray bytes = text.toUtf8();
    const bool ok = std::fwrite(bytes.data(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return (std::fclose(f) == 0) && ok;
}

QImage Paint(const std::vector<TShape> &shapes, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    for (const TShape &s : shapes) {
        QBrush brush(s.fill);
        if (s.highlight.isValid()) {
            // The same gradient as the SVG's (objectBoundingBox units).
            const QRectF box(s.cx - s.r, s.cy - s.r, 2 * s.r, 2 * s.r);
            QRadialGradient g(box.left() + 0.35 * box.width(), box.top() + 0.3 * box.height(),
                              0.75 * box.width());
            g.setColorAt(0, s.highlight);
            g.setColorAt(1, s.fill);
            brush = QBrush(g);
        }
        p.setBrush(brush);
        if (s.stroke.isValid()) {
            QPen pen(s.stroke, s.strokeWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
        } else {
            p.setPen(Qt::NoPen);
        }
        if (s.r > 0)
            p.drawEllipse(QPointF(s.cx, s.cy), s.r, s.r);
        else
            p.drawPolygon(s.points.data(), int(s.points.size()));
    }
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder = argc > 1 ? argv[1] : ".";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::vector<TShape> shapes = Icon();
    if (!WriteSvg(folder + "lotora.svg", shapes)) {
        std::fprintf(stderr, "cannot write %slotora.svg\n", folder.c_str());
        return 1;
    }
    for (int size : {48, 128, 256}) {
        const std::string path = folder + "lotora-" + std::to_string(size) + ".png";
        if (!Paint(shapes, size).save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
