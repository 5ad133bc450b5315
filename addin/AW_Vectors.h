// Vectors that cross the host interface, and character streams over a platform stream that the
// host passes.
#pragma once

#include "baselib/values/BTL_IOStream.h"
#include "baselib/values/Utl_GSimpleVector.h"

class TStream;

namespace AW {

class CIntVector : public UTL::GSimpleVector<int> {
public:
    CIntVector() = default;
    CIntVector(UTL::ASimpleVector::ECapacity kind, int capacity) : UTL::GSimpleVector<int>(kind, capacity, 16) {}
};

class CDoubleVector : public UTL::GSimpleVector<double> {
public:
    CDoubleVector() = default;
};

// A form class (platform class reference) per element.
class CClassVector : public UTL::GSimpleVector<const void*> {
public:
    CClassVector() = default;
};

// Reads a platform stream from its start; does not own it.
class CVclInStream : public BTL::CInStream {
public:
    explicit CVclInStream(TStream* stream) : BTL::CInStream(stream, BTL::ssRewind) {}
};

// Writes a platform stream at its current position; does not own it.
class CVclOutStream : public BTL::COutStream {
public:
    explicit CVclOutStream(TStream* stream) : BTL::COutStream(stream, BTL::ssKeep) {}
};

}  // namespace AW
