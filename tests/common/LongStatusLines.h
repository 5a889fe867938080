#pragma once
// Last lines of a run too long for the status panel in its 10-point font, with
// what must stay in sight of each when the panel shortens it (UTF-8).
#include <array>

struct LongStatusLine {
    const char* line;
    const char* head;  // the shown text begins with it
    const char* end;   // and ends with it
};

inline constexpr std::array<LongStatusLine, 3> LongStatusLines{{
    {" - tabulka POHYBY_ARC byla vrácena do stavu před převodem: převod přerušil uživatel", " - tabulka POHYBY_ARC",
     " uživatel"},
    {"Import neúplný 16:17:36 - nepřevedené tabulky, které se nepodařilo otevřít: 2", "Import neúplný 16:17:36",
     " 2"},
    {" - zálohu tabulky EVIDENCE_ARC nelze vytvořit, tabulka zůstala beze změny: disk je plný",
     " - zálohu tabulky EVIDENCE_ARC", " plný"},
}};
