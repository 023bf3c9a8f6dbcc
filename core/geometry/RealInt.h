#pragma once
// RealInteger: signed 32-bit fixed point with 15 fraction bits (v is stored
// as v * 32768), for values from -65536 up to just below 65536.
#include <cstdint>
#include <stdexcept>

using RealInteger = std::int32_t;

class E_RealIntegerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// n * 32768. n >= 65536 raises "value too big for RealInteger"; n below
// -65536 raises "value too small for RealInteger".
RealInteger IntToRealInt(std::int32_t n);
// x * 32768 truncated towards zero; the same limits (a value that is not a
// number counts as too big).
RealInteger FloatToRealInt(double x);
// v shifted right by 15 bits as an unsigned pattern: the fraction is
// dropped, and a negative v gives a large positive result.
std::int32_t RealIntToInt(RealInteger v);
