#pragma once
// Three-component real vectors for the machine's ball physics, and a strict
// point-in-rectangle test. TVectorfunctions has no state; every operation is
// a pure function (Normalise changes its argument in place).
#include <cmath>

struct TVector {
    double x = 0;
    double y = 0;
    double z = 0;
};

class TVectorfunctions {
public:
    static TVector Make(double x, double y, double z) { return {x, y, z}; }
    static TVector Copy(const TVector &v) { return v; }
    static TVector Add(const TVector &a, const TVector &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    static TVector Negate(const TVector &v) { return {-v.x, -v.y, -v.z}; }
    static double Dot(const TVector &a, const TVector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static double LengthSquared(const TVector &v) { return Dot(v, v); }
    static double Length(const TVector &v) { return std::sqrt(LengthSquared(v)); }
    // Divides each component by the length, without a test: only call it for
    // vectors whose length is well above 0.
    static void Normalise(TVector &v)
    {
        const double len = Length(v);
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
    // True when left < x < right and top < y < bottom (a point on an edge is
    // outside). R is any rectangle with fields left, top, right, bottom.
    template <class R>
    static bool PointInRect(double x, double y, const R &rect)
    {
        return PointInRect(x, y, rect.left, rect.top, rect.right, rect.bottom);
    }
    static bool PointInRect(double x, double y, double left, double top, double right, double bottom)
    {
        return left < x && x < right && top < y && y < bottom;
    }
};

// The process-wide instance; its operations are all static, so it can be
// used at any time.
inline TVectorfunctions VectorFunctions;
