// The platform's dynamic array: a growable array of values with an element count.
#pragma once

#include <vector>

template <class T>
using DynamicArray = std::vector<T>;
