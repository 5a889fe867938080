#include "app/MainKonvTexts.h"

#include "platform/Encoding.h"

namespace maintexts {

namespace {
std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }
} // namespace

const Core& CoreTexts() {
    static const Core texts{
        Cp("Musíte vybrat způsob převodu importovaných záznamů do stávajících dat!"),
        Cp("Import databáze "),
        Cp("================"),
        Cp("Probíhá import adres ..."),
        Cp("Probíhá import uživatelů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import úhrad dokladů ..."),
        Cp("=================="),
        Cp("Import ukončen "),
        Cp(" - provedeno pro "),
        Cp(" záznamů"),
        Cp(" - nebyl nalezen žádný záznam pro akci"),
        Cp("Vstup dat"),
        Cp("Zadejte zdrojové uložiště dat"),
        Cp("Nelze přečíst soubor "),
        Cp("Neznámá chyba"),
    };
    return texts;
}

} // namespace maintexts
