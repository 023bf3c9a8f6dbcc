#pragma once
// The root of every object the storage lists can hold, and the small value
// cell the integer list keeps in each slot.
//
// The sparse lists store plain TObject pointers; a list that owns its items
// destroys them through the virtual destructor, so anything put into an
// owning list must be allocated with new and derive from TObject.
#include <array>
#include <cstdint>

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = default;
    TObject &operator=(const TObject &) = default;
};

// One 8-byte value cell, zero when created. The integer list keeps its byte
// in the first byte of Value; nobody reads the rest.
class TVariant : public TObject {
public:
    TVariant() = default;
    // A cell holding all eight bytes of source's value.
    static TVariant *CreateCopy(const TVariant &source) { return new TVariant(source); }

    std::array<std::uint8_t, 8> Value{};
};
