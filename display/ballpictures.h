#pragma once
// The source pictures of the balls, drawn in code: a grey shaded sphere that
// is tinted into every ball colour, a bright flash ball and a black ball with
// a highlight. The files "gray.jpg", "flash.bmp" and "black.bmp" beside the
// program are made from these (tools/gen_balls), and the grey sphere stands
// in when "gray.jpg" cannot be read.
#include <QImage>

class TBallPictures {
public:
    // Grey level of the grey sphere where it is lit as a ball is normally
    // seen; tinting maps this level to the ball's own colour.
    static constexpr int MidGrey = 150;
    // Side of the pictures written to the data files.
    static constexpr int DefaultSize = 128;

    // A size x size grey sphere lit from the upper left: MidGrey at its
    // centre, lighter toward a white highlight, darker toward black at the
    // shadowed rim. Outside the disc the rim's shade continues, so scaling
    // the picture down does not bleed a foreign colour into the edge.
    static QImage GreySphere(int size = DefaultSize);
    // A glowing ball: white-hot centre, yellow, then orange at the rim.
    static QImage FlashBall(int size = DefaultSize);
    // A black ball with a white highlight.
    static QImage BlackBall(int size = DefaultSize);
};
