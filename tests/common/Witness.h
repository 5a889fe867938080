#pragma once
// The independent witnesses (Debian's /usr/bin/python3 with dbfread or dbf, and
// programs built with Free Pascal) are programs of the Linux side. Under Windows a
// test that needs one skips, naming it.
#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_WITHOUT_WITNESS(witness) \
    GTEST_SKIP() << "needs the witness " << (witness) << ", which runs on the Linux side only"
#else
#define SKIP_WITHOUT_WITNESS(witness) static_cast<void>(0)
#endif
