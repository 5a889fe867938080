#pragma once
// What the table object can hold, and so what every table we write must keep to.
#include "dbf/FieldDesc.h"

constexpr int MaxFields = 128;
constexpr int MaxRecordLength = 4000;
constexpr int MemoBlockSize = 512;
// The name bytes of a field descriptor less the 0 byte that ends the name.
constexpr int MaxFieldNameLength = static_cast<int>(sizeof FieldDesc::name) - 1;
